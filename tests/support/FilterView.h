// The log viewer's window as far as its loader and filters use it: it keeps the lists and the
// range a load gives it, picks the first item of each list as the window does, and serves those
// filter values back. What a test or a fuzz target watches besides, it overrides.
#pragma once

#include "LogViewerCore.h"

#include <QStringList>

class TFilterView : public ILogViewerView {
public:
    void GridAboutToChange() override {}
    void GridChanged() override {}
    void AutoSizeColumns(int) override {}
    void SetStatusText(int, const QString &) override {}
    void SetReadyText(const QString &) override {}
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
    void ShowError(const QString &) override {}
    void SetLoading(bool) override {}
    bool ReadProgress(qint64, qint64) override { return true; }
    bool LoadProgress(int, int) override { return true; }

    TFilterValues F;
    QStringList Boards, Channels, Messages;
};
