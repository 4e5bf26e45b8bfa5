// The main window rendered as the operator sees it: empty, with a discovered chain, with a device
// open and in debug mode. With VEMRAK_RENDER_DIR set the pictures are kept there.
#include "CoreAccess.h"
#include "MainFixture.h"

namespace {
class MainRender : public MainTest {};
} // namespace

TEST_F(MainRender, EmptyWindow) {
    Start();
    const QImage img = Picture("main_empty.png");
    EXPECT_EQ(img.size(), F->size() * F->devicePixelRatio());
}

TEST_F(MainRender, ChainWithADeviceOpenInDebugMode) {
    Start();
    TwoLevels();
    Picture("main_chain.png");
    OpenDevice(1, "8003"
                  "0101"
                  "41");
    Picture("main_open.png");
    F->SetDebugMode(true);
    Picture("main_debug.png");
}

TEST_F(MainRender, ModemPagesAndTheAboutBox) {
    StartWithRootOpen();
    TCoreAccess::Devs(F->Core).Dev(1).Brds[4].InfoRead = 1;
    F->DevPanel->BrdButtons[4]->SetDown(true);
    F->DevPanel->ButBrdClick(F->DevPanel->BrdButtons[4]);
    for (std::size_t ch = 1; ch <= 3; ++ch) {
        F->ZKPanel->TabZKcfgCH->ChTXen[ch]->SetChecked(true);
        F->ZKPanel->TabZKcfgCH->PanSetsCh[ch]->SetVisible(true);
        F->ZKPanel->TabZKcfgCH->PanDigMode[ch]->SetVisible(ch != 2);
    }
    F->ZKPanel->TabsZK->SetActivePage(F->ZKPanel->TabZKcfgCH);
    Picture("main_zk_cfg.png");
    // The state table's columns lie clear of each other and of the captions.
    F->ZKPanel->TabsZK->SetActivePage(F->ZKPanel->TabZKStateCH);
    Picture("main_zk_state.png");
    EXPECT_LT(F->ZKPanel->TabZKStateCH->LabStateCap[1]->Left() +
                  F->ZKPanel->TabZKStateCH->LabStateCap[1]->Width(),
              F->ZKPanel->TabZKStateCH->ShState[1][1]->Left() + 1);
    F->ZKPanel->TabsZK->SetActivePage(F->ZKPanel->TabZK_Log);
    Picture("main_zk_log.png");
    F->ZKPanel->TabsZK->SetActivePage(F->ZKPanel->TabZK_FW);
    Picture("main_zk_fw.png");
    W->FAbout->show();
    const QImage about = W->FAbout->grab().toImage();
    const QByteArray dir = qgetenv("VEMRAK_RENDER_DIR");
    if (!dir.isEmpty()) about.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("about.png")));
    EXPECT_FALSE(about.isNull());
    W->FAbout->hide();
}

// What the platform layer does to the look: in a window shown wider than its design, debug mode's
// test buttons stand in their designed order, the start/stop button's caption fits, and the
// labels and panels of a page show the page through.
TEST_F(MainRender, TopBarInDebugModeAndTheNetworkPage) {
    Start(
        Ini(QStringLiteral("127.0.0.9"), QStringLiteral("[Size]\nWidth=1200\nHeight=735\nLeft=0\nTop=0\n")));
    TwoLevels();
    OpenDevice(1, "8003"
                  "0101"
                  "41");
    Picture("main_wide.png");
    F->SetDebugMode(true);
    QTest::mouseClick(F->TopBar->ButStartStop, Qt::LeftButton);
    F->DevPanel->TabsBlock->SetActivePage(F->DevPanel->TabETH);
    F->DevPanel->PanMaskGW->SetVisible(true);
    F->DevPanel->PanSNMP->SetVisible(true);
    F->DevPanel->chSNMPen->SetChecked(true);
    const QImage img = Picture("main_debug_eth.png");

    EXPECT_EQ(F->TopBar->ButADD->Left() + F->TopBar->ButADD->Width(), F->TopBar->ClientRect().right() + 1);
    EXPECT_EQ(F->TopBar->ButTestadd->Left() + F->TopBar->ButTestadd->Width(), F->TopBar->ButADD->Left());

    // The caption's ink keeps clear of the button's edges.
    const QImage button = F->TopBar->ButStartStop->grab().toImage();
    int first = button.width(), last = -1;
    for (int x = 0; x < button.width(); ++x)
        for (int y = button.height() / 4; y < button.height() * 3 / 4; ++y)
            if (qGray(button.pixel(x, y)) < 96) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
    ASSERT_GE(last, 0);
    EXPECT_GE(first, 3);
    EXPECT_LE(last, button.width() - 4);

    // Beside their texts the labels and panels show the page's colour.
    const auto at = [&](const TControl *C, QPoint P) { return img.pixelColor(C->Widget()->mapTo(F, P)); };
    const QColor page = at(F->DevPanel->TabETH,
                           QPoint(F->DevPanel->TabETH->Width() - 20, F->DevPanel->TabETH->Height() - 20));
    for (const char *name :
         {"LabVLAN", "LabIP", "PanMaskGW", "LabMask", "PanSNMP", "PanSnmp2", "LabSnmpComm"}) {
        const auto *c = dynamic_cast<TControl *>(F->findChild<QWidget *>(QString::fromLatin1(name)));
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(at(c, QPoint(c->Width() - 1, c->Height() - 1)), page) << name;
    }
}
