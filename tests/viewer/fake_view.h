// A window stand-in for the loader and filter tests: records what they show and serves the filter
// values a test sets.
#pragma once

#include "FilterView.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Readable texts in the failure messages.
inline void PrintTo(const QString &S, std::ostream *Os) {
    *Os << '"' << S.toStdString() << '"';
}

class TFakeView : public TFilterView {
public:
    void GridAboutToChange() override { ++GridChanges; }
    void AutoSizeColumns(int Extra) override { AutoSizeExtra = Extra; }
    void SetStatusText(int Panel, const QString &Text) override { Status[Panel == 0 ? 0 : 1] = Text; }
    void SetReadyText(const QString &Text) override { Ready = Text; }
    void ShowError(const QString &Text) override { Errors << Text; }
    void SetLoading(bool On) override { LoadingStates << On; }
    bool ReadProgress(qint64 Done, qint64 Total) override {
        ReadSteps.push_back({Done, Total});
        return !StopAtRead || qint64(ReadSteps.size()) < StopAtRead;
    }
    bool LoadProgress(int Line, int Count) override {
        LastProgress = {Line, Count};
        ++ProgressCalls;
        return !StopAtLine || Line < StopAtLine;
    }

    // Selects an item of a list as the operator would.
    void Select(QStringList TFakeView::*List, int &Index, QString &Item, const QString &Text) {
        Index = int((this->*List).indexOf(Text));
        Item = Index >= 0 ? Text : QString();
    }

    QStringList Errors;
    QString Status[2], Ready;
    QList<bool> LoadingStates;
    std::pair<int, int> LastProgress{0, 0};
    int ProgressCalls = 0, GridChanges = 0, AutoSizeExtra = 0, StopAtLine = 0;
    std::vector<std::pair<qint64, qint64>> ReadSteps;
    qint64 StopAtRead = 0;
};

// A fixed present for the loader: 15 March 2024, 12:00.
inline const TFixedClock &TestClock() {
    static const TFixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
    return clock;
}

// Writes Bytes to a file in Dir and returns its path.
inline QString WriteFile(const QTemporaryDir &Dir, const QString &Name, const QByteArray &Bytes) {
    const QString path = Dir.filePath(Name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(f.write(Bytes), Bytes.size());
    return path;
}
