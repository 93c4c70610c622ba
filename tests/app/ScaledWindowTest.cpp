// The window on a scaled screen: this executable runs at the device pixel ratio its build names,
// as on a high-DPI screen, at a DPI setting above 96 or in a full-screen run.
#include "app/BuiltInPictures.h"
#include "app/Label.h"
#include "content/JpegWriter.h"
#include "tests/app/WindowTest.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double asked = VETRINA_TEST_RATIO;

// Before the application object exists, which the shared test main makes.
const bool scaled = qputenv("QT_SCALE_FACTOR", QByteArray::number(asked, 'g', 17));

// Named by the build for its ratio, so that each executable's cases have names of their own.
class VETRINA_TEST_SUITE : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(scaled);
        content.writeStartFiles();
        start();
        ratio = window->devicePixelRatio();
        ASSERT_NEAR(ratio, asked, 1e-4);
        shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), (QSizeF(1024, 700) * ratio).toSize());
    }

    // The device pixel that holds a point of the window.
    QRgb at(QPointF logical) const {
        return shot.pixel(int(logical.x() * ratio), int(logical.y() * ratio));
    }

    double ratio = 1;
    QImage shot;
};

// The background picture of the design's size covers the whole window, scaled with it.
TEST_F(VETRINA_TEST_SUITE, TheBackgroundFillsTheWindow) {
    const QRgb background = QColor(Qt::darkGreen).rgb();
    for (const QPointF corner : {QPointF(0, 0), QPointF(1023.9, 0), QPointF(0, 699.9),
                                 QPointF(1023.9, 699.9), QPointF(700, 300)})
        EXPECT_EQ(at(corner), background) << corner.x() << "," << corner.y();
}

// The buttons and the icon come from the doubled files the toolkit picks for a dense screen;
// each button's tile fills its square, and at twice the density every device pixel of it is a
// pixel of the doubled file.
TEST_F(VETRINA_TEST_SUITE, TheDoubledPicturesAreChosenAndFillTheirSquares) {
    const QImage doubled =
        QImage(":/pictures/company@2x.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(doubled.size(), QSize(104, 104));
    const QImage picture = control("ImgCompany")->picture();
    EXPECT_EQ(picture.size(), QSize(104, 104));
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), doubled);
    EXPECT_EQ(control("ImgAlbum")->pictureOrigin(), QPoint(0, 0));
    // The program's icon as the program entry makes it.
    const QIcon icon = programIcon();
    EXPECT_EQ(icon.pixmap(QSize(48, 48), 2.0).size(), QSize(96, 96));

    // The tile's far corner, inside its rounded edge: the tile reaches it, not the background.
    const QRgb tile = qRgb(255, 255, 128);
    EXPECT_EQ(at(QPointF(160 + 45.5, 496 + 45.5)), tile);
    EXPECT_EQ(at(QPointF(160 + 3.5, 496 + 3.5)), tile);
    if (ratio != 2.0)
        return;
    const QRgb key = doubled.pixel(0, 103);
    int compared = 0;
    for (int y = 0; y < 104; ++y) {
        for (int x = 0; x < 104; ++x) {
            if (doubled.pixel(x, y) == key)
                continue;
            ++compared;
            ASSERT_EQ(shot.pixel(320 + x, 992 + y), doubled.pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(compared, 8000);
}

// Text is laid out at the device's resolution: its strokes have detail finer than a logical
// pixel.
TEST_F(VETRINA_TEST_SUITE, TextIsDrawnOnDevicePixels) {
    click("ImgAlbum");
    Label* label = window->LblAlbumDescription;
    label->setText(QStringLiteral("Il casale di pietra, con la torre"));
    const QImage text = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int finer = 0;
    for (int y = 0; y < text.height(); ++y) {
        for (int x = 1; x < text.width(); ++x) {
            if (int(x / ratio) == int((x - 1) / ratio) && text.pixel(x, y) != text.pixel(x - 1, y))
                ++finer;
        }
    }
    EXPECT_GT(finer, 50);
}

// The company's larger background and its doubled symbol, where the content folder has them,
// take the place of the enlarged bitmap and of the built-in picture.
TEST_F(VETRINA_TEST_SUITE, TheCompanysLargerBackgroundAndSymbolAreDrawnOnDevicePixels) {
    QImage large(3840, 2160, QImage::Format_RGB888);
    large.fill(QColor(200, 40, 30));
    const content::RgbRows rows{large.constBits(), large.width(), large.height(),
                                std::size_t(large.bytesPerLine())};
    ASSERT_EQ(content::writeJpeg(content.path("Immagini/Sfondo-grande.jpg").toStdString(), rows,
                                 {.quality = 90}),
              "");
    QImage logo(52, 52, QImage::Format_RGB32);
    logo.fill(Qt::magenta);
    content.writePicture("Immagini/Logo.png", logo, "PNG");
    QImage doubled(104, 104, QImage::Format_RGB32);
    doubled.fill(Qt::magenta);
    for (int y = 20; y < 84; ++y)
        for (int x = 20; x < 84; ++x)
            doubled.setPixel(x, y, qRgb(0, 90, 200));
    content.writePicture("Immagini/Logo@2x.png", doubled, "PNG");

    window.reset();
    start();
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 3);
    EXPECT_NEAR(centre.red(), 200, 12);
    EXPECT_NEAR(centre.blue(), 30, 12);
    const QImage symbol = control("ImgCompany")->picture();
    EXPECT_EQ(symbol.size(), QSize(104, 104));
    EXPECT_EQ(symbol.devicePixelRatio(), 2.0);
    // Keyed as the built-in pictures are: the symbol's own colour shows, its key colour not.
    const QPointF middle(160 + 26, 496 + 26);
    EXPECT_EQ(shown.pixel(int(middle.x() * ratio), int(middle.y() * ratio)), qRgb(0, 90, 200));
    EXPECT_NE(shown.pixel(int((160 + 2) * ratio), int((496 + 2) * ratio)), qRgb(255, 0, 255));
}

} // namespace
