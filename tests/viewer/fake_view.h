// A window stand-in for the loader and filter tests: records what they show and serves the filter
// values a test sets.
#pragma once

#include "LogViewerCore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Readable texts in the failure messages.
inline void PrintTo(const QString &S, std::ostream *Os) {
    *Os << '"' << S.toStdString() << '"';
}

class TFakeView : public ILogViewerView {
public:
    void GridAboutToChange() override { ++GridChanges; }
    void GridChanged() override {}
    void AutoSizeColumns(int Extra) override { AutoSizeExtra = Extra; }
    void SetStatusText(int Panel, const QString &Text) override { Status[Panel == 0 ? 0 : 1] = Text; }
    void SetReadyText(const QString &Text) override { Ready = Text; }
    void SetFilterLists(const QStringList &B, const QStringList &C, const QStringList &M) override {
        Boards = B;
        Channels = C;
        Messages = M;
        F.BrdIndex = F.ChIndex = F.MsgIndex = 0;
        F.BrdItem = B.value(0);
        F.ChItem = C.value(0);
        F.MsgText = M.value(0);
    }
    void SetRange(const QDate &SD, const QTime &ST, const QDate &ED, const QTime &ET) override {
        F.StartDate = SD;
        F.StartTime = ST;
        F.EndDate = ED;
        F.EndTime = ET;
    }
    TFilterValues Filters() const override { return F; }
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

    TFilterValues F;
    QStringList Boards, Channels, Messages, Errors;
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
