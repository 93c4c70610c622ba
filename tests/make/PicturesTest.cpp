/*
 * Checks how pictures are brought down to size: the size that fits a box, the averaging that
 * reduces pixels, and the cut that fills a fixed size. The pictures are built in memory, with
 * colours placed so that a wrong weight or offset shows in single pixels.
 */
#include "tools/vetrina-make/Pictures.h"

#include <gtest/gtest.h>

namespace {

TEST(FittedSizeTest, FitsTheBoxKeepingProportionsAndNeverEnlarges) {
    EXPECT_EQ(make::fittedSize({4000, 3000}, {1282, 962}), QSize(1282, 962));
    // The height is the tighter side: 962 / 4000 = 0.2405, and 3000 x 0.2405 = 721.5 rounds up to
    // 722.
    EXPECT_EQ(make::fittedSize({3000, 4000}, {1282, 962}), QSize(722, 962));
    EXPECT_EQ(make::fittedSize({4000, 2000}, {274, 210}), QSize(274, 137));
    EXPECT_EQ(make::fittedSize({300, 200}, {1282, 962}), QSize(300, 200));
    // The height scales to 0.03, which would round to nothing; one pixel must remain.
    EXPECT_EQ(make::fittedSize({10000, 1}, {274, 210}), QSize(274, 1));
}

// Fine stripes must average to grey, not alias into false bands as sampling would.
TEST(AreaAverageTest, OnePixelStripesBecomeTheirMean) {
    QImage stripes(300, 90, QImage::Format_RGB888);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    // Each reduced pixel covers 2, 4 or 10 columns, half of them black, so the mean is 127.5 and
    // either rounding passes.
    for (const QSize size : {QSize(150, 45), QSize(75, 30), QSize(30, 9)}) {
        const QImage reduced = make::areaAverage(stripes, size);
        ASSERT_EQ(reduced.size(), size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                EXPECT_NEAR(qRed(reduced.pixel(x, y)), 128, 1) << x << "," << y;
    }
}

TEST(AreaAverageTest, KeepsAPictureOfOneColourAndTheHalvesOfTwo) {
    QImage halves(401, 300, QImage::Format_RGB888);
    halves.fill(qRgb(200, 10, 10));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 200; ++x)
            halves.setPixel(x, y, qRgb(10, 10, 200));
    const QImage reduced = make::areaAverage(halves, {40, 30});
    EXPECT_EQ(reduced.pixel(5, 5), qRgb(10, 10, 200));
    EXPECT_EQ(reduced.pixel(35, 25), qRgb(200, 10, 10));
}

TEST(CoverAndCutTest, FillsTheSizeFromThePicturesCentre) {
    // A wide picture: its left and right thirds are red, only the middle is cut out.
    QImage wide(3000, 700, QImage::Format_RGB888);
    wide.fill(qRgb(255, 0, 0));
    // A centred cut begins at (3000 - 1024) / 2 = 988. The height fits already, so a cut one
    // column off would bring red into a corner.
    for (int y = 0; y < 700; ++y)
        for (int x = 988; x < 2012; ++x)
            wide.setPixel(x, y, qRgb(0, 255, 0));
    const QImage cut = make::coverAndCut(wide, {1024, 700});
    ASSERT_EQ(cut.size(), QSize(1024, 700));
    EXPECT_EQ(cut.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(cut.pixel(1023, 699), qRgb(0, 255, 0));
}

} // namespace
