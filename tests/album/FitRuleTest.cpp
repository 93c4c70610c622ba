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

} // namespace
