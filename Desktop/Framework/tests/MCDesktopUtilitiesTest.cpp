/*
 * Checks two drawing helpers on inputs small enough to work out by hand: a screen rectangle that
 * loses its top strip, and a 4 by 2 picture that is tinted and then cut by a mask.
 */
#include "Common/Framework/MQColor.h"
#include "Desktop/Framework/MCDesktopUtilities.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>

namespace {

TEST(MCDesktopUtilities, MainScreenFrameLeavesRoomForTheMenuBar)
{
    EXPECT_EQ(MainScreenFrameOf(QRect(0, 0, 1440, 900)), MQRect(0, 22, 1440, 878));
    // The 22 rows come off without a clamp: 900 - 22 = 878 for a real screen, 0 - 22 = -22 for an
    // empty one.
    EXPECT_EQ(MainScreenFrameOf(QRect(0, 0, 0, 0)), MQRect(0, 22, 0, -22));
    EXPECT_EQ(GetMainScreenFrame(), MainScreenFrameOf(QGuiApplication::primaryScreen()->geometry()));
}

TEST(MCDesktopUtilities, TintFillsDrawsAndMasks)
{
    // Left half of the picture transparent, right half opaque green; the
    // mask keeps the top row and clears the bottom one.
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y) {
        picture.setPixelColor(2, y, Qt::green);
        picture.setPixelColor(3, y, Qt::green);
    }
    QImage mask(4, 2, QImage::Format_Grayscale8);
    // Black in the mask keeps a pixel and white clears it, so row 1 ends with alpha 0 whatever the
    // picture holds there.
    mask.fill(Qt::black);
    for (int x = 0; x < 4; ++x)
        mask.setPixelColor(x, 1, Qt::white);

    QImage tinted = TintImage(MQColor::kRed, picture, mask);
    ASSERT_EQ(tinted.size(), picture.size());
    EXPECT_EQ(tinted.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(tinted.pixelColor(3, 0), QColor(Qt::green));
    EXPECT_EQ(tinted.pixelColor(0, 1).alpha(), 0);
    EXPECT_EQ(tinted.pixelColor(3, 1).alpha(), 0);
    EXPECT_TRUE(TintImage(MQColor::kRed, QImage(), mask).isNull());
}

} // namespace
