// Picture views on a scaled screen: this executable runs at the device pixel ratio its build
// names, as on a high-DPI screen or in a full-screen run.
#include "app/album/FitRule.h"
#include "app/album/ImageView.h"
#include "app/album/NeighbourPictures.h"
#include "tests/album/JpegTestFiles.h"
#include "tests/app/TemporaryFile.h"
#include "tests/app/WindowTest.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr double asked = VETRINA_TEST_RATIO;

// Before the application object exists, which the shared test main makes.
const bool scaled = qputenv("QT_SCALE_FACTOR", QByteArray::number(asked, 'g', 17));

constexpr QRgb windowColour = 0xff0000ff;
constexpr QRgb viewBackground = 0xffffffff;

QImage filled(QSize size, QRgb colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Each column's colour is its number.
QImage numberedColumns(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, 0xff000000 | QRgb(x));
    }
    return picture;
}

std::string solidJpeg(QRgb colour, int width, int height) {
    RawPicture picture{width, height, 3, {}};
    for (int i = 0; i < width * height; ++i) {
        picture.bytes.push_back(std::uint8_t(qRed(colour)));
        picture.bytes.push_back(std::uint8_t(qGreen(colour)));
        picture.bytes.push_back(std::uint8_t(qBlue(colour)));
    }
    return encodeJpeg(picture);
}

// Views laid in a window of their own, at places whose device corners fall inside device pixels
// at a ratio with a fraction.
// Named by the build for its ratio, so that each executable's cases have names of their own.
class VETRINA_VIEW_SUITE : public testing::Test {
protected:
    VETRINA_VIEW_SUITE() {
        window.resize(420, 260);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(windowColour));
        window.setPalette(palette);
        for (const QRect& place : {QRect(3, 5, 137, 105), QRect(141, 5, 137, 105),
                                   QRect(7, 113, 200, 141), QRect(211, 113, 201, 139)}) {
            auto* view = new ImageView(&window);
            view->setGeometry(place);
            view->setBackground(QColor::fromRgb(viewBackground));
            views.push_back(view);
        }
    }

    void SetUp() override {
        ASSERT_TRUE(scaled);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ratio = window.devicePixelRatio();
        ASSERT_NEAR(ratio, asked, 1e-4);
    }

    QImage shown() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The device pixels a rectangle of the window covers, as the toolkit fills them.
    QRect covered(const QRect& logical) const {
        const QPointF corner = QPointF(logical.topLeft()) * ratio;
        return coveredDevicePixels(
            corner, corner + QPointF(logical.width() * ratio, logical.height() * ratio));
    }
    QRect covered(const QWidget* view) const { return covered(view->geometry()); }

    QWidget window;
    std::vector<ImageView*> views;
    double ratio = 1;
};

// A picture of the view's own shape takes every device pixel of the view: no band of the
// view's background at any edge, and not a pixel beyond it.
TEST_F(VETRINA_VIEW_SUITE, APictureOfTheViewsShapeCoversItsDevicePixelsExactly) {
    for (ImageView* view : views)
        view->setPicture(filled(view->size(), 0xffff0000));
    const QImage image = shown();
    for (ImageView* view : views) {
        const QRect pixels = covered(view);
        ASSERT_EQ(pixels.size(), view->deviceArea()) << view->x();
        // The view and a ring of pixels around it, where no other view lies.
        for (int y = pixels.top() - 1; y <= pixels.bottom() + 1; ++y) {
            for (int x = pixels.left() - 1; x <= pixels.right() + 1; ++x) {
                const bool inside = pixels.contains(x, y);
                const bool onOther = std::any_of(views.begin(), views.end(), [&](ImageView* other) {
                    return other != view && covered(other).contains(x, y);
                });
                if (!inside && onOther)
                    continue;
                ASSERT_EQ(image.pixel(x, y), inside ? 0xffff0000 : windowColour)
                    << "device pixel " << x << "," << y << " of the view at " << view->x() << ","
                    << view->y();
            }
        }
    }
}

// A picture of twice the view's logical size shows as many of its columns as the device has
// pixels, in order: detail finer than a logical pixel survives.
TEST_F(VETRINA_VIEW_SUITE, APictureShowsOneColumnOnEachDevicePixel) {
    ImageView* view = views[2];
    view->setPicture(numberedColumns(view->size() * 2));
    const QImage image = shown();
    const QRect drawn = covered(view->drawnRect().translated(view->pos()));
    ASSERT_FALSE(drawn.isEmpty());
    const int y = drawn.center().y();
    std::vector<int> columns;
    for (int x = drawn.left(); x <= drawn.right(); ++x)
        columns.push_back(int(image.pixel(x, y) & 0xffffff));
    EXPECT_EQ(columns.front(), 0);
    // The last column, or within the step of a reduction.
    const int last = view->width() * 2 - 1;
    EXPECT_GT(columns.back(), last - last / int(columns.size()) - 1);
    EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end()));
    EXPECT_EQ(std::set<int>(columns.begin(), columns.end()).size(), columns.size());
}

// The page fill and the zoom decode a large picture for the device pixels it is shown on: on a
// scaled screen, the next larger of the fast scales.
TEST_F(VETRINA_VIEW_SUITE, ALargePictureIsDecodedForTheDevicePixels) {
    QTemporaryDir folder;
    const std::string path =
        writeTemporaryFile(folder, "large.jpg", solidJpeg(0xff808040, 1600, 1200));
    ImageView* view = views[0];
    view->setGeometry(QRect(QPoint(4, 4), QSize(200, 150)));
    ASSERT_EQ(view->loadJpeg(path), JpegLoadResult::Loaded);
    EXPECT_EQ(view->fullSize(), QSize(1600, 1200));
    // An eighth is 200 x 150: enough at a ratio of 1, a quarter beyond.
    EXPECT_EQ(view->picture().size(), ratio == 1.0 ? QSize(200, 150) : QSize(400, 300));
}

class VETRINA_ALBUM_SUITE : public WindowTest {};

// The neighbours are prepared for the device pixels of the views that take them: a prepared
// thumbnail is what the step to its page shows.
TEST_F(VETRINA_ALBUM_SUITE, APreparedNextPageIsTakenByItsViews) {
    ASSERT_TRUE(scaled);
    content.writeStartFiles();
    const auto write = [&](int photo, QRgb colour) {
        std::string jpeg = solidJpeg(colour, 40, 30);
        jpeg.resize(4096, '\0');
        content.write("Ombre/Immagine " + QString::number(photo) + ".jpg",
                      QByteArray(jpeg.data(), qsizetype(jpeg.size())));
    };
    for (int photo = 185; photo <= 214; ++photo)
        write(photo, 0xff204080);
    start();
    click("ImgAlbum");
    auto* first = control<ImageView>("ImageEnView1");
    const QString relative = QStringLiteral("Ombre/Immagine 200.jpg");
    const std::string path = content.path(relative).toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->neighbourPictures()->isPrepared(path, first->deviceArea()); }, 10000));
    // Rewritten unnoticed: only the prepared picture still shows the old colour.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    write(200, 0xffe0e020);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    click("ImgAlbumNext");
    const QImage& picture = first->picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(closeColours(picture.pixel(picture.width() / 2, picture.height() / 2), 0xff204080));
}

} // namespace
