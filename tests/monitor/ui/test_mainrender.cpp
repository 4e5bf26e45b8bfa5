// The main window rendered as the operator sees it: empty, with a discovered chain, with a device
// open and in debug mode. With VEMRAK_RENDER_DIR set the pictures are kept there.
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
    OpenDevice(1, "8003" "0101" "41");
    Picture("main_open.png");
    F->SetDebugMode(true);
    Picture("main_debug.png");
}
