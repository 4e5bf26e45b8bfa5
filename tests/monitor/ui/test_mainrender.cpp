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
    Start();
    TwoLevels();
    OpenDevice(1, "8003"
                  "0101"
                  "41");
    TCoreAccess::Devs(F->Core).Dev(1).Brds[4].InfoRead = 1;
    F->BrdButtons[4]->SetDown(true);
    F->ButBrdClick(F->BrdButtons[4]);
    for (std::size_t ch = 1; ch <= 3; ++ch) {
        F->ChTXen[ch]->SetChecked(true);
        F->PanSetsCh[ch]->SetVisible(true);
        F->PanDigMode[ch]->SetVisible(ch != 2);
    }
    F->TabsZK->SetActivePage(F->TabZKcfgCH);
    Picture("main_zk_cfg.png");
    // The state table's columns lie clear of each other and of the captions.
    F->TabsZK->SetActivePage(F->TabZKStateCH);
    Picture("main_zk_state.png");
    EXPECT_LT(F->LabStateCap[1]->Left() + F->LabStateCap[1]->Width(), F->ShState[1][1]->Left() + 1);
    F->TabsZK->SetActivePage(F->TabZK_Log);
    Picture("main_zk_log.png");
    F->TabsZK->SetActivePage(F->TabZK_FW);
    Picture("main_zk_fw.png");
    W->FAbout->show();
    const QImage about = W->FAbout->grab().toImage();
    const QByteArray dir = qgetenv("VEMRAK_RENDER_DIR");
    if (!dir.isEmpty()) about.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("about.png")));
    EXPECT_FALSE(about.isNull());
    W->FAbout->hide();
}
