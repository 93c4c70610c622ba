#include "app/panels/GlassRule.h"

#include <gtest/gtest.h>

namespace {

struct ChannelCase {
    int v, g, t, shown;
};

class GlassChannelTest : public testing::TestWithParam<ChannelCase> {};

TEST_P(GlassChannelTest, MixesTheChannelWithTheGlass) {
    const ChannelCase& c = GetParam();
    EXPECT_EQ(GlassRule::channel(c.v, c.g, c.t), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Values, GlassChannelTest,
                         testing::ValuesIn(std::vector<ChannelCase>{
                             {255, 0, 100, 100}, // white shows as 100
                             {128, 0, 100, 50},  // 50 % grey as 50
                             {0, 0, 100, 0},     // black stays black
                             {1, 0, 100, 0},
                             {200, 0, 100, 78}, // (101 x 200) div 256
                             {0, 0, 255, 0},    // no glass: unchanged
                             {77, 0, 255, 77},
                             {255, 0, 255, 255},
                             {255, 0, 0, 0},   // solid glass: the glass colour
                             {0, 200, 0, 199}, // (201 x 255 + 1) div 256 - 1
                             {0, 255, 0, 254}, // the rule rounds below a white glass
                         }));

TEST(GlassChannelTest, WithThePanelsSettingsEveryValueScalesAlike) {
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(GlassRule::channel(v, 0, 100), 101 * v / 256) << v;
}

TEST(GlassChannelTest, StaysWithinAByteForEveryInput) {
    for (int t : {0, 1, 100, 254, 255})
        for (int g : {0, 128, 255})
            for (int v : {0, 1, 128, 254, 255}) {
                const int shown = GlassRule::channel(v, g, t);
                EXPECT_GE(shown, 0);
                EXPECT_LE(shown, 255);
            }
}

struct Channel16Case {
    int i, g, t, bits, shown;
};

class GlassChannel16Test : public testing::TestWithParam<Channel16Case> {};

TEST_P(GlassChannel16Test, MixesFiveAndSixBitChannels) {
    const Channel16Case& c = GetParam();
    EXPECT_EQ(GlassRule::channel16(c.i, c.g, c.t, c.bits), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Values, GlassChannel16Test,
                         testing::ValuesIn(std::vector<Channel16Case>{
                             {31, 0, 100, 5, 12}, // e = 13: (1 x 19 + 13 x 32) div 32 - 1
                             {63, 0, 100, 6, 25}, // e = 26: (1 x 38 + 26 x 64) div 64 - 1
                             {31, 0, 255, 5, 31}, // e = 32: unchanged
                             {63, 0, 255, 6, 63},
                             {0, 0, 100, 5, 0},
                             {20, 31, 0, 5, 30}, // e = 1: (32 x 31 + 21) div 32 - 1
                         }));

TEST(GlassDitherTest, KeepsTheRoundedShareOfCellsInEveryEightByEightTile) {
    for (const auto& [t, kept] : std::vector<std::pair<int, int>>{{100, 25}, {0, 0}, {128, 32}}) {
        for (int tileX : {0, 8}) {
            int count = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    count += GlassRule::ditherKeepsPixel(tileX + x, 16 + y, t);
            EXPECT_EQ(count, kept) << "t = " << t;
        }
    }
}

TEST(GlassApplyTest, DarkensEveryPixelOfAPicture) {
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    picture.setPixel(1, 0, qRgb(255, 0, 0));
    picture.setPixel(2, 0, qRgb(10, 128, 200));
    GlassRule::apply(picture, qRgb(0, 0, 0), 100);
    EXPECT_EQ(picture.pixel(0, 0), qRgb(100, 100, 100));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(100, 0, 0));
    EXPECT_EQ(picture.pixel(2, 0), qRgb(3, 50, 78));
}

} // namespace
