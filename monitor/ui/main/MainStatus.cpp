// The debug mode with its test panel and test buttons, and the window's splitters.
#include "main.h"

#include "MainDebug.h"
#include "TestPanel.h"
#include "forms/uF_VT.h"

// Debug mode shows the test panel, the test buttons and the dump tab, and gives the log memo 200
// px; a height of 0 hides the memo outside debug mode. The bottom is then laid out again.
void TFmain::SetDebugMode(bool On) {
    Core.SetDebugMode(On);
    for (TControl *c :
         std::initializer_list<TControl *>{TestPanel, TopBar->ButTestadd, TopBar->ButADD, DevPanel->ButTest,
                                           TopBar->ButStartStop, VTPanel->ButVTloop})
        c->SetVisible(On);
    ZKPanel->TabZKdump->SetTabVisible(On);
    // The address button gives the start/stop button room while it shows.
    TopBar->ButIP->SetWidth(On ? TopBar->ButStartStop->Left() - TopBar->ButIP->Left() - 2
                               : TopBar->PanTopButIP->Width() - 2 * TopBar->ButIP->Left());
    Memolog->SetHeight(On ? 200 : 0);
    SplitterBotMoved(SplitterBot);
}

void TFmain::SplitterBotMoved(QObject *) {
    // The bottom-aligned controls keep their order: splitter, memo, status bar.
    Memolog->SetTop(SplitterBot->Top() + SplitterBot->Height() + 1);
    // The large offset places the status bar below the memo whatever the memo's height, keeping
    // the order.
    StatusPan->SetTop(Memolog->Top() + 1000);
}

// The button panels follow the address panel with gaps of 2 and 4 px, and the first one's width
// follows the tree and the boards panel, so the top bar lines up with the columns below. The two
// top splitters take their panels' left edges.
void TFmain::SplitterLMoved(QObject *) {
    TopBar->PanTopButs->SetLeft(TopBar->PanTopButIP->Left() + TopBar->PanTopButIP->Width() + 2);
    TopBar->PanButsRW->SetLeft(TopBar->PanTopButs->Left() + TopBar->PanTopButs->Width() + 4);
    TopBar->PanTopButs->SetWidth(DevTree->Width() + DevPanel->PanBoards->Width() -
                                 TopBar->PanTopButIP->Width() + 8);
    TopBar->SplitTop1->SetLeft(TopBar->PanTopButs->Left());
    TopBar->SplitTop2->SetLeft(TopBar->PanButsRW->Left());
}

void TFmain::AddTestNodes() {
    // Test nodes are named by the tree's count at the moment each is added.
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

void TFmain::AddTestDevices() {
    ClearDevTree();
    Core.FillTestDevices();
    BuildDevTree(0);
}
