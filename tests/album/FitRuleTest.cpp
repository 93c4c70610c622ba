#include "app/album/FitRule.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

struct FitCase {
    const char* name;
    QSize picture;
    QSize area;
    QRect drawn; // empty: nothing drawn
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.picture.width() << "x" << c.picture.height() << " in " << c.area.width() << "x"
         << c.area.height();
}

class FitRuleTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitRuleTest, DrawsTheLargestFittingSizeCentred) {
    const FitCase& c = GetParam();
    const QRect drawn = fitPicture(c.picture, c.area).drawn;
    if (c.drawn.isEmpty()) {
        EXPECT_TRUE(drawn.isEmpty())
            << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
        return;
    }
    EXPECT_EQ(drawn, c.drawn) << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
                              << drawn.height();
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, FitRuleTest,
    testing::ValuesIn(std::vector<FitCase>{
        // Thumbnail cell and zoom view.
        {"landscapeThumbnail", {640, 480}, {137, 105}, {0, 1, 137, 103}},
        {"landscapePhoto", {640, 480}, {641, 481}, {0, 0, 641, 481}},
        {"portraitPhoto", {480, 640}, {641, 481}, {140, 0, 361, 481}},
        {"smallThumbnailEnlarged", {60, 45}, {137, 105}, {0, 1, 137, 103}},
        {"exactFit", {137, 105}, {137, 105}, {0, 0, 137, 105}},
        // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, 68.5 to 68.
        {"halfRoundsDownToEven", {4, 8}, {100, 5}, {49, 0, 2, 5}},
        {"halfRoundsUpToEven", {4, 8}, {100, 7}, {48, 0, 4, 7}},
        {"twoByOne", {2, 1}, {137, 105}, {0, 18, 137, 68}},
        {"oneByTwo", {1, 2}, {137, 105}, {42, 0, 52, 105}},
        // Centring halves an odd margin downwards.
        {"oddMargin", {4, 8}, {101, 5}, {49, 0, 2, 5}},
        // Nothing to draw.
        {"onePixel", {1, 1}, {137, 105}, {}},
        {"noPicture", {0, 0}, {137, 105}, {}},
        {"noArea", {640, 480}, {0, 0}, {}},
        // Extreme shapes round one side to nothing.
        {"veryWide", {10000, 1}, {137, 105}, {}},
        {"veryTall", {1, 10000}, {641, 481}, {}},
        // The scale never drops below 1 %: 100000 x 200 is drawn 1000 x 2, clipped to the area
        // (at 0.137 % it would be 137 x 0 and vanish).
        {"onePercentFloor", {100000, 200}, {137, 105}, {0, 51, 137, 2}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitRuleScale, TheOnePercentFloorKeepsTheUnclippedSize) {
    const PictureFit fit = fitPicture({100000, 200}, {137, 105});
    EXPECT_EQ(fit.scaledSize, QSize(1000, 2));
    EXPECT_EQ(fitPicture({640, 480}, {137, 105}).scaledSize, QSize(137, 103));
}

struct CoverCase {
    const char* name;
    QSize picture;
    QSize area;
    int eighths;   // libjpeg's scale that covers the drawn rectangle
    int reduction; // the further whole factor, at an eighth
};

void PrintTo(const CoverCase& c, std::ostream* out) {
    *out << c.picture.width() << "x" << c.picture.height() << " in " << c.area.width() << "x"
         << c.area.height();
}

class CoveringScaleTest : public testing::TestWithParam<CoverCase> {};

// The scale is the smallest whose output, sides rounded up as libjpeg rounds them, is at least
// the picture's drawn size in both directions: the fitted size before clipping, so that where
// the one-per-cent floor clips the picture its visible part is as sharp as the rest would be.
TEST_P(CoveringScaleTest, TheSmallestScaleThatCoversTheDrawnRectangle) {
    const CoverCase& c = GetParam();
    const QSize drawn = fitPicture(c.picture, c.area).scaledSize;
    const int eighths = coveringEighths(c.picture, drawn);
    EXPECT_EQ(eighths, c.eighths);
    const auto scaled = [&](int side, int e) { return (side * e + 7) / 8; };
    // Full size is all there is, even where it is enlarged.
    if (eighths < 8) {
        EXPECT_GE(scaled(c.picture.width(), eighths), drawn.width());
        EXPECT_GE(scaled(c.picture.height(), eighths), drawn.height());
    }
    if (eighths > 1) {
        const int smaller = eighths / 2;
        EXPECT_TRUE(scaled(c.picture.width(), smaller) < drawn.width() ||
                    scaled(c.picture.height(), smaller) < drawn.height());
    }
    if (eighths > 1) {
        EXPECT_EQ(c.reduction, 1);
        return;
    }
    const QSize eighth(scaled(c.picture.width(), 1), scaled(c.picture.height(), 1));
    const int factor = coveringReduction(eighth, drawn);
    EXPECT_EQ(factor, c.reduction);
    const auto reduced = [&](int side) { return (side + factor - 1) / factor; };
    EXPECT_GE(reduced(eighth.width()), drawn.width());
    EXPECT_GE(reduced(eighth.height()), drawn.height());
}

const QSize thumbnail(137, 105), zoom(641, 481);

INSTANTIATE_TEST_SUITE_P(
    Pictures, CoveringScaleTest,
    testing::ValuesIn(std::vector<CoverCase>{
        // Content made for the views: no larger than about twice the drawn size, full size.
        {"demoThumbnail", {160, 120}, thumbnail, 8, 1},
        {"demoPhoto", {1024, 768}, zoom, 8, 1},
        // Drawn 361 x 481: a half, 384 x 512, covers it.
        {"portraitDemoPhoto", {768, 1024}, zoom, 4, 1},
        {"enlargedThumbnail", {60, 45}, thumbnail, 8, 1},
        // 137 x 103 drawn: 160 x 120 covers, 80 x 60 does not.
        {"quarter", {640, 480}, thumbnail, 2, 1},
        // 641 x 481 drawn from 1282 x 962 exactly at a half; one pixel less needs the full size.
        {"exactlyHalf", {1282, 962}, zoom, 4, 1},
        {"justUnderHalf", {1280, 960}, zoom, 8, 1},
        // Camera photos: 12 MP at a quarter in the zoom, 24 MP at an eighth.
        {"twelveMegapixelPhoto", {4000, 3000}, zoom, 2, 1},
        {"twentyFourMegapixelPhoto", {6000, 4000}, zoom, 1, 1},
        // A camera photo as a thumbnail: an eighth, 500 x 375, is still three times too large.
        {"twelveMegapixelThumbnail", {4000, 3000}, thumbnail, 1, 3},
        {"wideThumbnail", {3000, 600}, thumbnail, 1, 2},
        // Declared sizes of crafted files: at an eighth still far larger than the 655 x 655
        // that the one-per-cent floor makes of them, clipped to the view.
        {"hugeDeclared", {65500, 65500}, thumbnail, 1, 12},
        {"hugeDeclaredPhoto", {65500, 65500}, zoom, 1, 12},
        {"onePercentFloor", {100000, 200}, thumbnail, 1, 12},
        // Nothing drawn: the smallest scale, not reduced below one pixel on its shorter side.
        {"veryWide", {10000, 1}, thumbnail, 1, 1},
    }),
    [](const auto& info) { return std::string(info.param.name); });

struct DeviceCase {
    const char* name;
    QPointF topLeft;
    QPointF bottomRight;
    QRect covered;
};

class DevicePixelsTest : public testing::TestWithParam<DeviceCase> {};

// The pixels the toolkit's painter fills for a rectangle on a scaled screen: a picture drawn on
// any others leaves a seam against the background or spills past its view.
TEST_P(DevicePixelsTest, EdgesRoundHalfUpAsThePainterFills) {
    const DeviceCase& c = GetParam();
    EXPECT_EQ(coveredDevicePixels(c.topLeft, c.bottomRight), c.covered);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, DevicePixelsTest,
    testing::ValuesIn(std::vector<DeviceCase>{
        {"whole", {4, 6}, {8, 10}, QRect(4, 6, 4, 4)},
        // Ratio 1.5: a 5 pixel view at 10 covers 8 device pixels, at 15 only 7.
        {"halvesAtBothEnds", {15, 3}, {22.5, 10.5}, QRect(15, 3, 8, 8)},
        {"halfAtTheStart", {22.5, 0}, {30, 1.5}, QRect(23, 0, 7, 2)},
        // Ratio 1080/700, as in a full-screen run on a 1920 x 1080 screen.
        {"fraction", {32.3998, 0.49}, {40.114, 7.51}, QRect(32, 0, 8, 8)},
        {"empty", {3.2, 3.2}, {3.4, 3.4}, QRect(3, 3, 0, 0)},
    }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
