/*
 * Writes one large JPEG in two colours, loads it at several device pixel ratios and looks for the
 * border between the colours in the images that come back. The cut-out for the window must hold
 * the inner colour alone, and the whole picture must change colour where designAt says the design
 * begins. At ratio 1, and for an absent or damaged file, the result must be null.
 */
#include "app/ScaledBackground.h"

#include "content/JpegWriter.h"
#include "tests/content/TempFolder.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QColor inside(200, 40, 30);
const QColor outside(30, 40, 200);

// A 4K background: the design's place (the centred 1024 x 700 box) in one colour, the rest of
// the screen in another.
QImage fourKBackground() {
    QImage picture(3840, 2160, QImage::Format_RGB32);
    picture.fill(outside);
    // The design's box at the picture's full height: 2160 * 1024 / 700 is 3159.8, rounded to 3160,
    // so the box runs from x 340 up to, but not including, 3500.
    const int width = int(std::lround(2160 * 1024 / 700.0));
    for (int y = 0; y < 2160; ++y)
        for (int x = (3840 - width) / 2; x < (3840 + width) / 2; ++x)
            picture.setPixelColor(x, y, inside);
    return picture;
}

// Leaves room for what JPEG coding and scaling do to a colour. The two colours differ by 170 in
// red and in blue, so no pixel can be near both.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 16 && std::abs(a.green() - b.green()) < 16 &&
           std::abs(a.blue() - b.blue()) < 16;
}

class ScaledBackgroundTest : public testing::TestWithParam<double> {
protected:
    // Runs once for all ratios, as painting and coding some eight million pixels is slow.
    static void SetUpTestSuite() {
        folder = new TempFolder;
        path = folder->folder() + "Sfondo-grande.jpg";
        // Kept in a variable of its own because rows points into its memory, which has to last
        // until the JPEG is written.
        const QImage picture = fourKBackground().convertToFormat(QImage::Format_RGB888);
        const content::RgbRows rows{picture.constBits(), picture.width(), picture.height(),
                                    std::size_t(picture.bytesPerLine())};
        ASSERT_EQ(content::writeJpeg(path, rows, {.quality = 92}), "");
    }
    static void TearDownTestSuite() { delete folder; }

    static inline TempFolder* folder = nullptr;
    static inline std::string path;
};

// The design's part is the window at its device pixels, all of it the design's place; around it
// the rest of the picture, the design's corner where the design's place starts.
TEST_P(ScaledBackgroundTest, TheDesignsPlaceFallsOnTheWindowAtItsDevicePixels) {
    const double ratio = GetParam();
    const ScaledBackground background = loadScaledBackground(path, ratio);
    if (ratio == 1.0) {
        EXPECT_TRUE(background.isNull()) << "the bitmap serves an unscaled window";
        return;
    }
    ASSERT_FALSE(background.isNull());
    // At ratio 1.5 this is 1536 x 1050.
    const QSize window(std::lround(1024 * ratio), std::lround(700 * ratio));
    ASSERT_EQ(background.designPart.size(), window);
    EXPECT_EQ(background.designPart.devicePixelRatio(), ratio);
    EXPECT_EQ(background.whole.height(), window.height());
    const QImage& part = background.designPart;
    // The corners are tried 4 pixels in, clear of any blur at the border.
    for (const QPoint p : {QPoint(4, 4), QPoint(part.width() - 5, part.height() - 5),
                           QPoint(part.width() / 2, part.height() / 2)})
        EXPECT_TRUE(near(part.pixelColor(p), inside)) << p.x() << "," << p.y();
    const QImage& whole = background.whole;
    const int y = whole.height() / 2;
    // The colour has to change within a few pixels of designAt. At ratio 2 the whole picture is
    // 1400 high, which puts the border near 340 * 1400 / 2160 = 220.
    EXPECT_TRUE(near(whole.pixelColor(background.designAt.x() + 4, y), inside));
    EXPECT_TRUE(near(whole.pixelColor(background.designAt.x() - 5, y), outside));
    EXPECT_TRUE(near(whole.pixelColor(2, y), outside));
    EXPECT_TRUE(near(whole.pixelColor(whole.width() - 3, y), outside));
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScaledBackgroundTest, testing::Values(1.0, 1.5, 2.0, 3.0),
                         [](const auto& info) {
                             // A test's name cannot hold a dot, so the ratio is given in tenths:
                             // 1.5 becomes x15.
                             return "x" + std::to_string(int(info.param * 10));
                         });

TEST(ScaledBackground, AbsentOrDamagedLeavesTheBitmap) {
    TempFolder folder;
    const std::string path = folder.folder() + "Sfondo-grande.jpg";
    EXPECT_TRUE(loadScaledBackground(path, 2.0).isNull());
    // The first bytes are those of a JPEG, so the fault shows only when the rest is decoded.
    folder.makeFile("Sfondo-grande.jpg", "\xFF\xD8\xFF not a picture after all");
    EXPECT_TRUE(loadScaledBackground(path, 2.0).isNull());
}

} // namespace
