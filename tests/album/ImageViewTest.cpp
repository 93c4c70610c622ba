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
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The view as it appears on screen.
QImage shown(ImageView& view) {
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether every pixel of the region has the colour.
bool allOf(const QImage& image, const QRect& region, QRgb colour) {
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
    ASSERT_EQ(view.drawnRect(), QRect(0, 18, 137, 68));

    const QImage image = shown(view);
    QSet<QRgb> pictureColours;
    for (int i = 0; i < 8; ++i)
        pictureColours.insert(picture.pixel(i % 4, i / 4));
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
    view.setBackground(Qt::red);
    view.setPicture(checker);
    const QImage image = shown(view);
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
    shown(view);
    view.resize(641, 481);
    const QImage image = shown(view);
    EXPECT_EQ(view.drawnRect(), QRect(140, 0, 361, 481));
    EXPECT_TRUE(allOf(image, QRect(140, 0, 361, 481), qRgb(0, 0, 255)));
    EXPECT_TRUE(allOf(image, QRect(0, 0, 140, 481), qRgb(255, 255, 255)));
    EXPECT_TRUE(allOf(image, QRect(501, 0, 140, 481), qRgb(255, 255, 255)));
}

TEST_F(ImageViewTest, BlankAndSinglePixelPicturesShowOnlyTheBackground) {
    view.setPicture(filled({1, 1}, Qt::black));
    EXPECT_TRUE(allOf(shown(view), view.rect(), qRgb(255, 255, 255)));

    view.setPicture(filled({640, 480}, Qt::black));
    view.blank();
    EXPECT_TRUE(view.picture().isNull());
    EXPECT_TRUE(allOf(shown(view), view.rect(), qRgb(255, 255, 255)));

    view.setBackground(Qt::green);
    EXPECT_TRUE(allOf(shown(view), view.rect(), qRgb(0, 255, 0)));
}

class ImageViewLoadTest : public ImageViewTest {
protected:
    std::string write(const QString& name, const std::string& content) {
        return writeTemporaryFile(folder, name, content);
    }

    QTemporaryDir folder;
};

TEST_F(ImageViewLoadTest, ALoadReplacesThePictureOnlyWhenSomethingDecoded) {
    const RawPicture green = quadrants({{0, 255, 0}, {0, 255, 0}, {0, 255, 0}, {0, 255, 0}});
    EXPECT_EQ(view.loadJpeg(write("green.jpg", encodeJpeg(green))), JpegLoadResult::Loaded);
    ASSERT_EQ(view.picture().size(), QSize(32, 32));
    EXPECT_TRUE(closeColours(shown(view).pixel(68, 52), qRgb(0, 255, 0)));

    const QImage before = view.picture();
    EXPECT_EQ(view.loadJpeg(write("text.jpg", "not a picture")), JpegLoadResult::NotDecoded);
    EXPECT_EQ(view.picture(), before);
    EXPECT_THROW(view.loadJpeg(folder.filePath("missing.jpg").toStdString()),
                 content::FileOpenError);
    EXPECT_EQ(view.picture(), before);
}

// Two views side by side in a window, recording their notifications in order.
class ImageViewPointerTest : public testing::Test {
protected:
    ImageViewPointerTest() {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->setSpacing(0);
        for (ImageView* view : {&left, &right}) {
            view->setFixedSize(137, 105);
            layout->addWidget(view);
            const QString name = view == &left ? "left" : "right";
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() >= expected; }, 2000))
            << "waiting for notification " << expected;
    }

    std::vector<std::string> events; // first, to outlive the views and what they send as they go
    QWidget window;
    ImageView left{&window};
    ImageView right{&window};
};

TEST_F(ImageViewPointerTest, LeaveOfTheOldViewComesBeforeEnterOfTheNext) {
    moveTo(window, {5, 5}, 0);
    moveTo(left, {130, 50}, 1);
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
    QTest::mouseClick(&right, Qt::LeftButton, {}, {136, 104});
    std::erase_if(events, [](const std::string& event) { return event.rfind("click", 0) != 0; });
    EXPECT_EQ(events, (std::vector<std::string>{"click left", "click right"}));
}

} // namespace
