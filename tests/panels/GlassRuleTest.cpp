/*
 * Pins the arithmetic that lays a coloured glass over a picture. Single values come first, against
 * results worked by hand. The picture tests then use channel16 and ditherKeepsPixel as the
 * yardstick for apply, so an error in those two has to be caught by the earlier tests. The screen
 * depth handed to apply decides between mixing in full colour, mixing in 16-bit words and a dither
 * pattern.
 */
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
    // With black glass the rule shrinks to one product: (1 x 155 + 101 x (v + 1)) div 256 - 1
    // equals 101 x v div 256, because 155 + 101 = 256.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(GlassRule::channel(v, 0, 100), 101 * v / 256) << v;
}

TEST(GlassChannelTest, StaysWithinAByteForEveryInput) {
    // The worked cases take one off after dividing, so a quotient of 0 would give -1. The ends of
    // the ranges are where a result would first leave the byte.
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

// The worked sums weight i + 1 by e and g + 1 by what is left of 32 or 64. In the first row 19 +
// 13 x 32 = 435, 435 div 32 = 13, and one less is 12.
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
    // 64 cells x 100 / 256 = 25, and 64 x 128 / 256 = 32.
    for (const auto& [t, kept] : std::vector<std::pair<int, int>>{{100, 25}, {0, 0}, {128, 32}}) {
        // Both tiles start at multiples of 8, across and down, so the count must not depend on
        // which repeat of the pattern is looked at.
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
    // Each channel is mixed by itself: 10 becomes 1010 div 256 = 3, 128 becomes 50 and 200 becomes
    // 78.
    GlassRule::apply(picture, qRgb(0, 0, 0), 100);
    EXPECT_EQ(picture.pixel(0, 0), qRgb(100, 100, 100));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(100, 0, 0));
    EXPECT_EQ(picture.pixel(2, 0), qRgb(3, 50, 78));
}

struct DepthCase {
    int depth;
    GlassRule::Form form;
};

class GlassFormTest : public testing::TestWithParam<DepthCase> {};

TEST_P(GlassFormTest, FollowsTheScreenDepth) {
    // The casts make a failure print the forms as plain numbers.
    EXPECT_EQ(int(GlassRule::formForDepth(GetParam().depth)), int(GetParam().form));
}

INSTANTIATE_TEST_SUITE_P(Depths, GlassFormTest,
                         testing::ValuesIn(std::vector<DepthCase>{
                             {32, GlassRule::Form::TrueColour},
                             {24, GlassRule::Form::TrueColour},
                             {16, GlassRule::Form::Rgb565},
                             {15, GlassRule::Form::Rgb555},
                             {8, GlassRule::Form::Dither},
                             {4, GlassRule::Form::Dither},
                             {1, GlassRule::Form::Dither},
                         }));

// Every value of every channel, each channel running its own way so none is mistaken for another.
QImage everyChannelValue() {
    // Blue steps by 7, which shares no factor with 256, so it still takes each value exactly once:
    // v = 37 gives 259 % 256 = 3.
    QImage picture(256, 1, QImage::Format_RGB32);
    for (int v = 0; v < 256; ++v)
        picture.setPixel(v, 0, qRgb(v, 255 - v, (v * 7) % 256));
    return picture;
}

struct HighColourCase {
    int depth;
    QImage::Format format;
    int greenBits;
    QRgb glass;
    int t;
};

class GlassHighColourTest : public testing::TestWithParam<HighColourCase> {};

// The screen holds each channel cut to its top bits; the rule mixes those with the glass's.
TEST_P(GlassHighColourTest, MixesTheScreensOwnPixelsByTheSixteenBitRule) {
    const HighColourCase& c = GetParam();
    const QImage beneath = everyChannelValue();
    // QImage shares its pixels until one copy is written to, so beneath keeps the original values
    // to compare with.
    QImage picture = beneath;
    GlassRule::apply(picture, c.glass, c.t, c.depth);
    // A wrong format must stop the test here, since the loop reads the pixels as 16-bit words laid
    // out for this one.
    ASSERT_EQ(picture.format(), c.format);
    const int greenShift = 8 - c.greenBits;
    for (int x = 0; x < beneath.width(); ++x) {
        const QRgb v = beneath.pixel(x, 0);
        // pixel() would widen the channels to 8 bits again, so the stored word itself is read.
        const auto shown = reinterpret_cast<const std::uint16_t*>(picture.constScanLine(0))[x];
        // Red lies above 5 bits of blue and 5 or 6 of green, so it starts at bit 10 or 11. The
        // mask drops the spare top bit of a 15-bit pixel.
        EXPECT_EQ(shown >> (5 + c.greenBits) & 31,
                  GlassRule::channel16(qRed(v) >> 3, qRed(c.glass) >> 3, c.t, 5))
            << "red at " << x;
        // With 6 green bits the mask is 63 and a glass green of 100 becomes 100 >> 2 = 25; with 5
        // bits they are 31 and 12.
        EXPECT_EQ(shown >> 5 & ((1 << c.greenBits) - 1),
                  GlassRule::channel16(qGreen(v) >> greenShift, qGreen(c.glass) >> greenShift, c.t,
                                       c.greenBits))
            << "green at " << x;
        EXPECT_EQ(shown & 31, GlassRule::channel16(qBlue(v) >> 3, qBlue(c.glass) >> 3, c.t, 5))
            << "blue at " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GlassHighColourTest,
                         testing::ValuesIn(std::vector<HighColourCase>{
                             {16, QImage::Format_RGB16, 6, qRgb(0, 0, 0), 100},
                             {16, QImage::Format_RGB16, 6, qRgb(200, 100, 40), 37},
                             {15, QImage::Format_RGB555, 5, qRgb(0, 0, 0), 100},
                             {15, QImage::Format_RGB555, 5, qRgb(200, 100, 40), 37},
                         }));

TEST(GlassHighColourTest, NoGlassLeavesThePictureAsItWas) {
    QImage picture = everyChannelValue();
    // Cutting to 16 bits would lose the low bits for good, and images of different formats do not
    // compare equal, so the picture has to stay in its 32 bits.
    GlassRule::apply(picture, qRgb(0, 0, 0), 255, 16);
    EXPECT_EQ(picture, everyChannelValue());
}

TEST(GlassDitherTest, OnAPaletteScreenEachPixelKeepsWhatLiesBeneathOrTakesTheGlass) {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    GlassRule::apply(picture, qRgb(10, 20, 30), 100, 8);
    int kept = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool keeps = GlassRule::ditherKeepsPixel(x, y, 100);
            EXPECT_EQ(picture.pixel(x, y), keeps ? qRgb(255, 255, 255) : qRgb(10, 20, 30))
                << x << ", " << y;
            kept += keeps;
        }
    // Four tiles keep 25 pixels each. The comparison above would also pass if apply and
    // ditherKeepsPixel shared a wrong density; this total would not.
    EXPECT_EQ(kept, 4 * 25);
}

} // namespace
