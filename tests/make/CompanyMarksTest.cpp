#include "tools/vetrina-make/CompanyMarks.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

const QRgb key = qRgb(255, 0, 255);

// The name lies in the band near the top where the demo writes its own, and nowhere else.
TEST(CompanyNameTest, IsWrittenInTheBandNearTheTop) {
    QImage background(1024, 700, QImage::Format_RGB32);
    background.fill(qRgb(40, 60, 30));
    const QImage before = background;
    make::paintCompanyName(background, QStringLiteral("Panificio Bianchi"));
    int changedInBand = 0;
    int changedElsewhere = 0;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1024; ++x)
            if (background.pixel(x, y) != before.pixel(x, y))
                ++(y >= 30 && y < 116 ? changedInBand : changedElsewhere);
    EXPECT_GT(changedInBand, 2000);
    EXPECT_EQ(changedElsewhere, 0);

    QImage unnamed = before;
    make::paintCompanyName(unnamed, QStringLiteral("  "));
    EXPECT_EQ(unnamed, before);
}

// A name too long for the width comes down in size: none of it is cut at the edges.
TEST(CompanyNameTest, ALongNameStaysWithinTheWidth) {
    QImage background(1024, 700, QImage::Format_RGB32);
    background.fill(qRgb(40, 60, 30));
    make::paintCompanyName(background, QStringLiteral("Antica Pasticceria e Panetteria "
                                                      "della Famiglia Bianchi dal 1921"));
    for (int y = 0; y < 700; ++y) {
        EXPECT_EQ(background.pixel(0, y), qRgb(40, 60, 30));
        EXPECT_EQ(background.pixel(1023, y), qRgb(40, 60, 30));
    }
}

class CompanyButtonTest : public testing::TestWithParam<int> {};

// Keyed as the built-in buttons are: the key colour at the bottom-left and outside the tile, the
// symbol on the tile, and no pixel of the symbol in the key colour.
TEST_P(CompanyButtonTest, IsATileKeyedOutsideWithTheSymbolOnIt) {
    const int side = GetParam();
    QImage logo(300, 150, QImage::Format_ARGB32);
    logo.fill(qRgb(0, 90, 200));
    for (int x = 0; x < 20; ++x)
        logo.setPixel(x, 75, key); // a symbol that happens to use the key colour
    const QImage button = make::companyButton(logo, side);
    ASSERT_EQ(button.size(), QSize(side, side));
    EXPECT_EQ(button.pixel(0, side - 1), key);
    EXPECT_EQ(button.pixel(side - 1, 0), key);
    EXPECT_EQ(button.pixel(side / 2, side / 2), qRgb(0, 90, 200));
    EXPECT_EQ(button.pixel(side / 2, side / 8), qRgb(255, 255, 128)) << "the tile above the symbol";
    for (int y = side / 8; y < side * 7 / 8; ++y)
        for (int x = side / 8; x < side * 7 / 8; ++x)
            ASSERT_NE(button.pixel(x, y), key) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(ButtonAndDoubled, CompanyButtonTest, testing::Values(52, 104));

} // namespace
