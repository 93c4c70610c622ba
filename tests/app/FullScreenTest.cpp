/*
 * Checks how the main window is scaled and centred on a full screen and how its frame handles
 * clicks, keys and closing. The table tests exercise the scale and position arithmetic alone,
 * without a window. The fixture tests put a real window into a FullScreenFrame through startFramed
 * and send mouse and key events to the frame's native window, so points are given in frame
 * coordinates.
 */
#include "app/modes/FullScreenFrame.h"
#include "app/panels/GlassPanel.h"
#include "tests/app/WindowTest.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr QSize design{1024, 700};

struct ScreenCase {
    QSize screen;
    double scale;
    QPoint designAt; // in the scaled screen's logical pixels
};

class FullScreenScaleTest : public testing::TestWithParam<ScreenCase> {};

// The toolkit rounds the screen's size in logical pixels to whole pixels.
QSize logicalScreen(QSize screen, double scale) {
    // 1920 x 1080 at 1080/700 gives 1244.4 x 700, which toSize() rounds to 1244 x 700.
    return (QSizeF(screen) / scale).toSize();
}

TEST_P(FullScreenScaleTest, TheDesignJustFitsAndIsCentred) {
    const ScreenCase& expected = GetParam();
    const double scale = fullScreenScale(expected.screen, design);
    EXPECT_NEAR(scale, expected.scale, 1e-9);
    const QSize logical = logicalScreen(expected.screen, scale);
    EXPECT_TRUE(logical.width() == design.width() || logical.height() == design.height())
        << logical.width() << " x " << logical.height();
    // Neither side may round to less than the design, or an edge of it would be cut off.
    EXPECT_GE(logical.width(), design.width());
    EXPECT_GE(logical.height(), design.height());
    EXPECT_EQ(centredPosition(logical, design), expected.designAt);
}

// The smaller of the two side ratios wins: for 1280 x 1024 that is 1280/1024 = 1.25, not 1024/700.
// The height becomes 819.2, rounded to 819, and the spare 119 pixels put the design at 59, the
// half pixel dropped.
INSTANTIATE_TEST_SUITE_P(Screens, FullScreenScaleTest,
                         testing::ValuesIn(std::vector<ScreenCase>{
                             {{1920, 1080}, 1080.0 / 700, {110, 0}},
                             {{3840, 2160}, 2160.0 / 700, {110, 0}},
                             {{2560, 1440}, 1440.0 / 700, {110, 0}},
                             {{1280, 1024}, 1.25, {0, 59}},
                             {{1024, 768}, 1.0, {0, 34}},
                             {{1024, 700}, 1.0, {0, 0}},
                             {{800, 600}, 800.0 / 1024, {0, 34}}, // smaller: scaled down to fit
                             {{1080, 1920}, 1080.0 / 1024, {0, 560}},
                         }));

class FullScreenFrameTest : public WindowTest {
protected:
    void SetUp() override { content.writeStartFiles(); }

    // Builds the window as the program does for a full-screen run, in a frame of this size.
    FullScreenFrame& startFramed(QSize frameSize) {
        window = std::make_unique<TFrmMain>(content.programFolder());
        runGuarded([&] { window->FormCreate(); });
        // The frame takes the window between FormCreate and FormShow, so the window is already
        // framed when FormShow runs.
        frame = std::make_unique<FullScreenFrame>(*window);
        runGuarded([&] { window->FormShow(); });
        frame->resize(frameSize);
        frame->show();
        window->setFocus();
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        // The panels may appear only after the window is shown, and the tests dereference
        // CntAlbum.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->CntAlbum != nullptr; }));
        return *frame;
    }

    // The frame refers to the window, so it goes first; resetting an already empty pointer does
    // nothing.
    void TearDown() override { frame.reset(); }

    std::unique_ptr<FullScreenFrame> frame;
};

// A shop-window screen around the presentation is black, not the window's light grey, which
// stays inside the design where its picture does not cover it.
TEST_F(FullScreenFrameTest, CentresTheDesignOnBlack) {
    content.writeStartFiles(QColor(10, 200, 30));
    // The picture is 24 pixels narrower than the design: it fills frame columns 110 to 1109, the
    // window's own colour 1110 to 1133, and black starts at 1134.
    content.writeBackground({1000, 700}, QColor(10, 200, 30));
    FullScreenFrame& framed = startFramed({1244, 700});
    EXPECT_EQ(window->geometry(), QRect(QPoint(110, 0), design));
    const QImage shown = framed.grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(109, 699), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(110, 0), QColor(10, 200, 30));
    EXPECT_EQ(shown.pixelColor(1109, 699), QColor(10, 200, 30));
    EXPECT_EQ(shown.pixelColor(1115, 350), window->palette().color(QPalette::Button));
    EXPECT_EQ(shown.pixelColor(1134, 350), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(1243, 699), QColor(Qt::black));

    framed.resize(1024, 900);
    EXPECT_EQ(window->pos(), QPoint(0, 100));
}

TEST_F(FullScreenFrameTest, PanelsOpenCentredOverTheDesignAndKeysReachIt) {
    startFramed({1244, 700});
    // 110 is the design's left edge in the frame; the rest is the button's place in the design.
    QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, QPoint(110 + 216 + 26, 522));
    ASSERT_TRUE(window->CntAlbum->isVisible());
    EXPECT_EQ(window->CntAlbum->pos(), QPoint(71, 41));
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(window->CntAlbum->isVisible());
}

TEST_F(FullScreenFrameTest, TheExitButtonEndsTheRunUnlessTheExitIsLocked) {
    startFramed({1244, 700});
    const QPoint exitButton(110 + 328 + 26, 522);
    frame->setCloseLocked(true);
    QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, exitButton);
    EXPECT_FALSE(frame->close());
    // Lets a close queued by the click arrive before the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(window->isVisible());

    frame->setCloseLocked(false);
    QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, exitButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }));
}

TEST_F(FullScreenFrameTest, TheStaffsWayOutEndsALockedRun) {
    startFramed({1244, 700});
    frame->setCloseLocked(true);
    frame->closeUnlocked();
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(FullScreenFrameTest, HandsTheWindowBackWhenItEnds) {
    startFramed({1244, 700});
    frame.reset();
    // A parent widget deletes its children, so a window still parented here would be destroyed
    // with the frame and then again by its own pointer.
    EXPECT_EQ(window->parentWidget(), nullptr);
}

} // namespace
