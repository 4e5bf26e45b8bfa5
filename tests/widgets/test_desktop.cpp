// What the windows share of the desktop: the colour helper.
#include "uColor.h"

#include <gtest/gtest.h>

TEST(Colour, PlatformValuesHaveTheRedInTheLowByte) {
    EXPECT_EQ(BgrColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(BgrColor(0x008000), QColor(0, 128, 0));
    EXPECT_EQ(BgrColor(0xFFEEDD), QColor(0xDD, 0xEE, 0xFF));
}
