/*
 * Tests an image view by drawing it into an image and comparing pixels, and by recording the
 * notifications it sends for pointer events. The fixtures build on one another: a base one holds a
 * small view on white, the next adds a temporary folder for JPEG files, and a parameterised one
 * runs the load over a table of sizes. For scaled loads, one view gets a full decode and another
 * loads the same file itself; both are grabbed and measured against an average computed from the
 * full decode. The pointer tests stand apart, with two touching views in a window that has to be
 * exposed before any event is sent.
 */
#include "app/album/ImageView.h"

#include "content/Errors.h"
#include "tests/album/JpegTestFiles.h"
#include "tests/app/TemporaryFile.h"

#include <QFile>
#include <QHBoxLayout>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The view as it appears on screen.
QImage shown(ImageView& view) {
    // Grabbing renders the widget at once, without it being on screen. The fixed format makes
    // every pixel opaque, so it can be compared exactly with a qRgb value.
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether every pixel of the region has the colour.
bool allOf(const QImage& image, const QRect& region, QRgb colour) {
    // QRect's bottom and right are the last row and column inside, hence the inclusive loops. An
    // empty region passes without looking at a pixel.
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (image.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

QImage filled(QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Eight pixels of eight colours.
QImage eightColours() {
    // Red rises and green falls by 30 a pixel, from (0, 255, 20) to (210, 45, 200), so no two
    // pixels match and none is the fixture's white background.
    QImage picture(4, 2, QImage::Format_RGB32);
    for (int i = 0; i < 8; ++i)
        picture.setPixel(i % 4, i / 4, qRgb(30 * i, 255 - 30 * i, i % 2 ? 200 : 20));
    return picture;
}

class ImageViewTest : public testing::Test {
protected:
    ImageViewTest() {
        view.resize(137, 105);
        view.setBackground(Qt::white);
    }

    ImageView view;
};

TEST_F(ImageViewTest, AFreshViewShowsOnlyTheButtonFace) {
    ImageView fresh;
    fresh.resize(641, 481);
    EXPECT_EQ(fresh.background(), fresh.palette().color(QPalette::Button));
    EXPECT_TRUE(allOf(shown(fresh), fresh.rect(), fresh.background().rgb()));
}

TEST_F(ImageViewTest, DrawsEachPixelAsOnePicturePixelInTheFittedRect) {
    const QImage picture = eightColours();
    view.setPicture(picture);
    // The width limits the scale to 137 / 4 = 34.25. The height of 68.5 goes to the even 68, and
    // the odd margin of 37 leaves 18 rows above and 19 below.
    ASSERT_EQ(view.drawnRect(), QRect(0, 18, 137, 68));

    const QImage image = shown(view);
    QSet<QRgb> pictureColours;
    for (int i = 0; i < 8; ++i)
        pictureColours.insert(picture.pixel(i % 4, i / 4));
    // Two separate checks: no drawn pixel may have a blended colour, and the final comparison of
    // the sets requires that none of the eight was skipped.
    QSet<QRgb> seen;
    for (int y = 18; y < 18 + 68; ++y) {
        for (int x = 0; x < 137; ++x) {
            ASSERT_TRUE(pictureColours.contains(image.pixel(x, y))) << x << "," << y;
            seen.insert(image.pixel(x, y));
        }
    }
    EXPECT_EQ(seen, pictureColours);
    EXPECT_EQ(image.pixel(0, 18), picture.pixel(0, 0));
    EXPECT_EQ(image.pixel(136, 85), picture.pixel(3, 1));
    EXPECT_TRUE(allOf(image, QRect(0, 0, 137, 18), qRgb(255, 255, 255)));
    EXPECT_TRUE(allOf(image, QRect(0, 86, 137, 19), qRgb(255, 255, 255)));
}

TEST_F(ImageViewTest, ReducesWithoutSmoothing) {
    // A one-pixel checkerboard: any blending would show as grey.
    QImage checker(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < checker.height(); ++y) {
        for (int x = 0; x < checker.width(); ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    // Red occurs nowhere in the checker, so a margin row cannot pass for part of the picture.
    view.setBackground(Qt::red);
    view.setPicture(checker);
    const QImage image = shown(view);
    // The picture is drawn 137 x 103 from row 1, so it fills rows 1 to 103 and leaves one
    // background row at the top and one at the bottom.
    for (int y = 1; y < 104; ++y) {
        for (int x = 0; x < 137; ++x) {
            const QRgb pixel = image.pixel(x, y);
            ASSERT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255)) << x << "," << y;
        }
    }
    EXPECT_TRUE(allOf(image, QRect(0, 0, 137, 1), qRgb(255, 0, 0)));
    EXPECT_TRUE(allOf(image, QRect(0, 104, 137, 1), qRgb(255, 0, 0)));
}

TEST_F(ImageViewTest, RefitsWhenResized) {
    view.setPicture(filled({480, 640}, Qt::blue));
    // Paints once at the old size, so that a fit kept from that first paint would show up after
    // the resize.
    shown(view);
    view.resize(641, 481);
    const QImage image = shown(view);
    EXPECT_EQ(view.drawnRect(), QRect(140, 0, 361, 481));
    EXPECT_TRUE(allOf(image, QRect(140, 0, 361, 481), qRgb(0, 0, 255)));
    EXPECT_TRUE(allOf(image, QRect(0, 0, 140, 481), qRgb(255, 255, 255)));
    EXPECT_TRUE(allOf(image, QRect(501, 0, 140, 481), qRgb(255, 255, 255)));
}

TEST_F(ImageViewTest, BlankAndSinglePixelPicturesShowOnlyTheBackground) {
    // A single pixel has an empty fit, so no black may appear although the view holds a picture.
    view.setPicture(filled({1, 1}, Qt::black));
    EXPECT_TRUE(allOf(shown(view), view.rect(), qRgb(255, 255, 255)));

    view.setPicture(filled({640, 480}, Qt::black));
    view.blank();
    EXPECT_TRUE(view.picture().isNull());
    EXPECT_TRUE(allOf(shown(view), view.rect(), qRgb(255, 255, 255)));

    // A change of background must also show while there is no picture to draw.
    view.setBackground(Qt::green);
    EXPECT_TRUE(allOf(shown(view), view.rect(), qRgb(0, 255, 0)));
}

class ImageViewLoadTest : public ImageViewTest {
protected:
    std::string write(const QString& name, const std::string& content) {
        return writeTemporaryFile(folder, name, content);
    }

    // Deletes itself and the files written into it when the test object goes, so files are not
    // shared between tests.
    QTemporaryDir folder;
};

TEST_F(ImageViewLoadTest, ALoadReplacesThePictureOnlyWhenSomethingDecoded) {
    const RawPicture green = quadrants({{0, 255, 0}, {0, 255, 0}, {0, 255, 0}, {0, 255, 0}});
    EXPECT_EQ(view.loadJpeg(write("green.jpg", encodeJpeg(green))), JpegLoadResult::Loaded);
    ASSERT_EQ(view.picture().size(), QSize(32, 32));
    // The centre of the view, well inside the drawn square of 105 x 105. JPEG is lossy, so the
    // colour is only required to be close.
    EXPECT_TRUE(closeColours(shown(view).pixel(68, 52), qRgb(0, 255, 0)));

    const QImage before = view.picture();
    EXPECT_EQ(view.loadJpeg(write("text.jpg", "not a picture")), JpegLoadResult::NotDecoded);
    EXPECT_EQ(view.picture(), before);
    // A file that cannot be opened throws, while one that opens but does not decode returns a
    // result. Either way the earlier picture has to stay.
    EXPECT_THROW(view.loadJpeg(folder.filePath("missing.jpg").toStdString()),
                 content::FileOpenError);
    EXPECT_EQ(view.picture(), before);
}

// Gradients in red and green under a one-pixel checker in blue: nearest-neighbour sampling of
// the full picture shows the checker as grain, an average over each drawn pixel's area as grey.
RawPicture gradientChecker(QSize size) {
    RawPicture picture{size.width(), size.height(), 3, {}};
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Runs from 0 in the first column to 255 in the last. The divisor is one less than the
            // side, so both sides must be at least 2.
            picture.bytes.push_back(static_cast<unsigned char>(x * 255 / (size.width() - 1)));
            picture.bytes.push_back(static_cast<unsigned char>(y * 255 / (size.height() - 1)));
            picture.bytes.push_back((x + y) % 2 ? 255 : 0);
        }
    }
    return picture;
}

// Each pixel of the picture scaled to the size is the mean of the picture pixels in its area.
QImage areaAverage(const QImage& picture, QSize size) {
    QImage reduced(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const int top = y * picture.height() / size.height();
        // One area's end is the next one's start, so the areas tile the picture: for 480 rows
        // reduced to 103, row 0 averages rows 0 to 3 and row 1 rows 4 to 8. The minimum of one row
        // keeps the pixel count above zero when the picture is enlarged.
        const int bottom = std::max(top + 1, (y + 1) * picture.height() / size.height());
        for (int x = 0; x < size.width(); ++x) {
            const int left = x * picture.width() / size.width();
            const int right = std::max(left + 1, (x + 1) * picture.width() / size.width());
            long sums[3] = {};
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    const QRgb pixel = picture.pixel(sx, sy);
                    sums[0] += qRed(pixel);
                    sums[1] += qGreen(pixel);
                    sums[2] += qBlue(pixel);
                }
            }
            const long count = long(right - left) * (bottom - top);
            reduced.setPixel(
                x, y, qRgb(int(sums[0] / count), int(sums[1] / count), int(sums[2] / count)));
        }
    }
    return reduced;
}

int channelDistance(QRgb a, QRgb b) {
    // The largest difference in a single channel, so an error in blue alone, where the checker
    // lies, is not diluted by good red and green.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

struct ScaledCase {
    const char* name;
    QSize picture;
    QSize area;
    QSize held; // the picture the view keeps
};

void PrintTo(const ScaledCase& c, std::ostream* out) {
    *out << c.picture.width() << "x" << c.picture.height() << " in " << c.area.width() << "x"
         << c.area.height();
}

// The base already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ImageViewScaledTest : public ImageViewLoadTest,
                            public testing::WithParamInterface<ScaledCase> {};

// A view loads a picture only as large as it draws it, and draws it into the rectangle a full
// decode is drawn into: the same pixels where it keeps the full size, and otherwise pixels near
// the average of the full picture over each drawn pixel, far nearer than the full picture's
// nearest pixel.
TEST_P(ImageViewScaledTest, DrawsTheSameRectangleFromNoMoreThanItShows) {
    const ScaledCase& c = GetParam();
    const std::string path = write("photo.jpg", encodeJpeg(gradientChecker(c.picture)));
    QImage full;
    ASSERT_EQ(loadJpegFile(path, full), JpegLoadResult::Loaded);
    ImageView today;
    today.resize(c.area);
    today.setBackground(Qt::white);
    today.setPicture(full);

    // The area is set before the load because the size to decode depends on it.
    view.resize(c.area);
    ASSERT_EQ(view.loadJpeg(path), JpegLoadResult::Loaded);
    EXPECT_EQ(view.picture().size(), c.held);
    // The size of the picture in the file is still reported when a smaller one is held.
    EXPECT_EQ(view.fullSize(), c.picture);
    const QRect drawn = view.drawnRect();
    ASSERT_EQ(drawn, today.drawnRect());
    const QImage ours = shown(view);
    const QImage theirs = shown(today);
    if (c.held == c.picture) {
        EXPECT_EQ(ours, theirs);
        return;
    }
    // A picture that fills the height has its top at 0, which makes this region empty and the
    // check pass.
    EXPECT_TRUE(allOf(ours, QRect(0, 0, c.area.width(), drawn.top()), qRgb(255, 255, 255)));
    // Averages the decoded file and not the generated gradient, so the JPEG loss is in the
    // reference too.
    const QImage reference = areaAverage(full, drawn.size());
    int worst = 0;
    long oursTotal = 0, todayTotal = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb expected = reference.pixel(x, y);
            const int distance =
                channelDistance(ours.pixel(drawn.x() + x, drawn.y() + y), expected);
            worst = std::max(worst, distance);
            oursTotal += distance;
            todayTotal += channelDistance(theirs.pixel(drawn.x() + x, drawn.y() + y), expected);
        }
    }
    EXPECT_LE(worst, 24);
    // The view's total error must be under an eighth of that of nearest-pixel drawing: 1000 passes
    // only against more than 8000. Multiplying avoids the rounding of an integer division.
    EXPECT_LT(oursTotal * 8, todayTotal) << oursTotal << " against " << todayTotal;
}

const QSize thumbnailArea(137, 105), zoomArea(641, 481);

// Held sides are rounded up at each reduction: 1800 rows give 225 at an eighth and 113 when
// halved. For 3000 x 600, drawn 137 wide, an eighth is 375 x 75 and its half 188 x 38; a third
// would be 125 wide, too narrow.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ImageViewScaledTest,
    testing::ValuesIn(std::vector<ScaledCase>{
        {"demoThumbnail", {160, 120}, thumbnailArea, {160, 120}},
        {"portraitThumbnail", {90, 120}, thumbnailArea, {90, 120}},
        {"demoPhoto", {1024, 768}, zoomArea, {1024, 768}},
        {"enlargedThumbnail", {60, 45}, thumbnailArea, {60, 45}},
        {"portraitPhotoAtAHalf", {768, 1024}, zoomArea, {384, 512}},
        {"thumbnailAtAQuarter", {640, 480}, thumbnailArea, {160, 120}},
        {"photoAtAHalf", {2000, 1500}, zoomArea, {1000, 750}},
        // An eighth, 300 x 225, is still twice the 137 x 103 drawn.
        {"thumbnailAtAnEighthHalved", {2400, 1800}, thumbnailArea, {150, 113}},
        {"wideThumbnailAtAnEighthHalved", {3000, 600}, thumbnailArea, {188, 38}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// Two views side by side in a window, recording their notifications in order.
class ImageViewPointerTest : public testing::Test {
protected:
    ImageViewPointerTest() {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        // With no gap the views touch, so the pointer can cross straight from one to the other.
        // The margin of 20 leaves bare window to start from and end on.
        layout->setSpacing(0);
        for (ImageView* view : {&left, &right}) {
            view->setFixedSize(137, 105);
            layout->addWidget(view);
            const QString name = view == &left ? "left" : "right";
            // A question mark in the entry shows that the signal carried a view other than its
            // sender, which then fails the comparison of the lists.
            QObject::connect(view, &ImageView::mouseEntered, [this, name, view](ImageView* s) {
                events.push_back((s == view ? "enter " : "enter? ") + name.toStdString());
            });
            QObject::connect(view, &ImageView::mouseLeft, [this, name, view](ImageView* s) {
                events.push_back((s == view ? "leave " : "leave? ") + name.toStdString());
            });
            QObject::connect(view, &ImageView::clicked, [this, name, view](ImageView* s) {
                events.push_back((s == view ? "click " : "click? ") + name.toStdString());
            });
        }
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Moves the pointer and waits, as a real display delivers the crossings later, until the
    // given number of notifications has come.
    void moveTo(const QWidget& widget, QPoint position, std::size_t expected) {
        QTest::mouseMove(&window, widget.mapTo(&window, position));
        // Returns as soon as the count is reached, at once for 0. Surplus notifications are not
        // caught here but by the test's comparison of the whole list.
        EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() >= expected; }, 2000))
            << "waiting for notification " << expected;
    }

    std::vector<std::string> events; // first, to outlive the views and what they send as they go
    // Declared before the views, so it is destroyed after them. They are its children but not on
    // the heap, and the window would otherwise delete them itself.
    QWidget window;
    ImageView left{&window};
    ImageView right{&window};
};

TEST_F(ImageViewPointerTest, LeaveOfTheOldViewComesBeforeEnterOfTheNext) {
    moveTo(window, {5, 5}, 0);
    moveTo(left, {130, 50}, 1);
    // Expects two more notifications from one move, the leave of the left view and the enter of
    // the right.
    moveTo(right, {5, 50}, 3);
    moveTo(window, {5, 5}, 4);
    EXPECT_EQ(events,
              (std::vector<std::string>{"enter left", "leave left", "enter right", "leave right"}));
}

TEST_F(ImageViewPointerTest, AClickIsALeftPressAndReleaseInside) {
    QTest::mouseClick(&left, Qt::LeftButton, {}, {10, 10});
    QTest::mouseClick(&right, Qt::RightButton, {}, {10, 10});
    // Pressed inside, released outside.
    QTest::mousePress(&right, Qt::LeftButton, {}, {10, 10});
    QTest::mouseRelease(&right, Qt::LeftButton, {}, {-10, 10});
    // The last pixel inside a view of 137 x 105, so the corner still counts as inside.
    QTest::mouseClick(&right, Qt::LeftButton, {}, {136, 104});
    // Drops enter and leave entries, which depend on where the pointer happens to be. Searching
    // backwards from position 0 matches only at the start, and entries with a question mark are
    // kept.
    std::erase_if(events, [](const std::string& event) { return event.rfind("click", 0) != 0; });
    EXPECT_EQ(events, (std::vector<std::string>{"click left", "click right"}));
}

} // namespace
