#include "app/album/Crosshair.h"

#include "app/album/ImageView.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// Whether a bitmap's pixel is set: bit 1 reads as black.
bool set(const QImage& bits, int x, int y) {
    return qGray(bits.pixel(x, y)) < 128;
}

TEST(Crosshair, IsAThinCrossOverTheWholeCursorWithASquareAtItsCentre) {
    const QImage shape = crosshairShape().toImage();
    ASSERT_EQ(shape.size(), QSize(32, 32));
    for (int i = 0; i < 32; ++i) {
        EXPECT_TRUE(set(shape, 16, i)) << "column 16, row " << i;
        EXPECT_TRUE(set(shape, i, 15)) << "row 15, column " << i;
    }
    // The square's outline, 3 pixels out from the hot spot.
    for (int i = -3; i <= 3; ++i) {
        EXPECT_TRUE(set(shape, 16 + i, 12) && set(shape, 16 + i, 18)) << i;
        EXPECT_TRUE(set(shape, 13, 15 + i) && set(shape, 19, 15 + i)) << i;
    }
    // Thin: nothing beside the lines outside the square, nothing inside the square's outline
    // but the cross.
    EXPECT_FALSE(set(shape, 0, 0));
    EXPECT_FALSE(set(shape, 15, 2) || set(shape, 17, 2) || set(shape, 2, 14) || set(shape, 2, 16));
    EXPECT_FALSE(set(shape, 14, 13) || set(shape, 18, 17) || set(shape, 20, 12));
}

TEST(Crosshair, IsEveryViewsPointerWithItsHotSpotAtTheCrossing) {
    ImageView view;
    const QCursor cursor = view.cursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(16, 15));
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        GTEST_SKIP() << "the inverting pair is checked where it is drawn";
    // Where the screen cannot be inverted every pixel of the cross must still be drawn.
    const QImage mask = cursor.mask().toImage();
    const QImage shape = crosshairShape().toImage();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(set(mask, x, y), set(shape, x, y)) << x << "," << y;
        }
    }
}

} // namespace
