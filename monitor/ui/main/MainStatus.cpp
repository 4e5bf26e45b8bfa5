// The debug mode with its test panel and test buttons, and the window's splitters.
#include "main.h"

#include "MainDebug.h"
#include "TestPanel.h"
#include "forms/uF_VT.h"

void TFmain::ButIPMouseDown(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int, int) {
    if (Button != Qt::LeftButton || !(Shift & Qt::ShiftModifier) || !(Shift & Qt::ControlModifier)) return;
    SetDebugMode(!St.DebugMode);
}

void TFmain::SetDebugMode(bool On) {
    Core.SetDebugMode(On);
    for (TControl *c : std::initializer_list<TControl *>{TestPanel, ButTestadd, ButADD, ButTest, ButStartStop,
                                                         VTPanel->ButVTloop})
        c->SetVisible(On);
    TabZKdump->SetTabVisible(On);
    // The address button gives the start/stop button room while it shows.
    ButIP->SetWidth(On ? ButStartStop->Left() - ButIP->Left() - 2 : PanTopButIP->Width() - 2 * ButIP->Left());
    Memolog->SetHeight(On ? 200 : 0);
    SplitterBotMoved(SplitterBot);
}

void TFmain::ButTestaddClick(QObject *) {
    DevTree->AddChild(nullptr, QStringLiteral("123.") + QString::number(DevTree->Count()));
    TTreeNode *top =
        DevTree->AddChildFirst(nullptr, QStringLiteral("123.") + QString::number(DevTree->Count()));
    DevTree->SetImageIndex(top, 35);
    TTreeNode *last = DevTree->AddChild(top, QStringLiteral("test ") + QString::number(DevTree->Count()));
    DevTree->SetImageIndex(last, 7);
    TTreeNode *first =
        DevTree->AddChildFirst(top, QStringLiteral("test ") + QString::number(DevTree->Count()));
    DevTree->SetImageIndex(first, 7);
}

void TFmain::ButADDClick(QObject *) {
    ClearDevTree();
    Core.FillTestDevices();
    BuildDevTree(0);
}

void TFmain::ButTestClick(QObject *) {
    Core.AddLog(ClockTestLine(Clock), true);
}

void TFmain::ButStartStopClick(QObject *) {
    if (ButStartStop->Down()) {
        Core.StopUdpServer();
        ButStartStop->SetCaption(QStringLiteral("Остановлен"));
    } else {
        Core.StartUdpServer();
        ButStartStop->SetCaption(QStringLiteral("Активен"));
    }
}

void TFmain::SplitterBotMoved(QObject *) {
    // The bottom-aligned controls keep their order: splitter, memo, status bar.
    Memolog->SetTop(SplitterBot->Top() + SplitterBot->Height() + 1);
    StatusPan->SetTop(Memolog->Top() + 1000);
}

void TFmain::SplitterLMoved(QObject *) {
    PanTopButs->SetLeft(PanTopButIP->Left() + PanTopButIP->Width() + 2);
    PanButsRW->SetLeft(PanTopButs->Left() + PanTopButs->Width() + 4);
    PanTopButs->SetWidth(DevTree->Width() + PanBoards->Width() - PanTopButIP->Width() + 8);
    SplitTop1->SetLeft(PanTopButs->Left());
    SplitTop2->SetLeft(PanButsRW->Left());
}

void TFmain::SplitTop1CanResize(QObject *, int &, bool &Accept) {
    Accept = false;
}

void TFmain::SplitTop2CanResize(QObject *, int &, bool &Accept) {
    Accept = false;
}
