/*
 * Opens the main window on a content folder prepared for the test and checks its layout, album
 * defaults, drawn pixels, clicks and error messages. The window tests write their files first and
 * then call start(), because the window reads them while it is being created. What it reports
 * lands in display instead of a real message box, and what it draws is read back with grab(). The
 * centring cases need no window and call centredPosition directly.
 */
#include "app/BuiltInPictures.h"
#include "tests/app/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

struct CentringCase {
    QSize screen;
    QPoint topLeft;
};

class CentringTest : public testing::TestWithParam<CentringCase> {};

TEST_P(CentringTest, CentresOnTheScreenAndNeverAboveOrLeftOfIt) {
    const QPoint position = centredPosition(GetParam().screen, QSize(1024, 700));
    EXPECT_EQ(position.x(), GetParam().topLeft.x());
    EXPECT_EQ(position.y(), GetParam().topLeft.y());
}

// Half of what the screen leaves over goes to each side: 1280 x 1024 gives (1280 - 1024) / 2 = 128
// and (1024 - 700) / 2 = 162. On 800 x 600 the halves would be -112 and -50, and both are held at
// 0 so that the window's top left corner stays on the screen.
INSTANTIATE_TEST_SUITE_P(Screens, CentringTest,
                         testing::ValuesIn(std::vector<CentringCase>{
                             {{1280, 1024}, {128, 162}},
                             {{1024, 768}, {0, 34}},
                             {{800, 600}, {0, 0}},
                             {{1025, 701}, {0, 0}}, // halves truncate
                             {{1920, 1080}, {448, 190}},
                         }));

class MainWindowTest : public WindowTest {
protected:
    ImageControl* button(const char* name) { return control(name); }
    // The colour seen where no picture covers the window. It is read from the window's palette, so
    // start() has to come first.
    QColor buttonFace() const { return window->palette().color(QPalette::Button); }
};

TEST_F(MainWindowTest, IsABorderless1024By700WindowWithSixButtonsInARow) {
    content.writeStartFiles();
    TFrmMain& frm = start();
    EXPECT_TRUE(frm.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frm.size(), QSize(1024, 700));
    EXPECT_TRUE(display.boxes.empty());

    struct Expected {
        const char* name;
        int left;
        const char* hint;
    };
    // Neighbours are 56 apart, a button of 52 and a gap of 4, in one group of four and one of two:
    // 160 + 56 = 216, 868 + 56 = 924.
    for (const Expected& expected :
         {Expected{"ImgCompany", 160, "L'azienda"}, Expected{"ImgAlbum", 216, "Album fotografico"},
          Expected{"ImgInfo", 272, "Informazioni e contatti"}, Expected{"ImgExit", 328, "Esci"},
          Expected{"ImgAudioOn", 868, "Attiva l'audio"},
          Expected{"ImgAudioOff", 924, "Disattiva l'audio"}}) {
        SCOPED_TRACE(expected.name);
        ImageControl* control = button(expected.name);
        // Stops before a missing control is dereferenced.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), QRect(expected.left, 496, 52, 52));
        EXPECT_EQ(control->hint(), QString::fromUtf8(expected.hint));
        EXPECT_EQ(control->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(control->picture().size(), QSize(52, 52));
        EXPECT_TRUE(control->isTransparent());
    }
}

TEST_F(MainWindowTest, CreationStepSetsTheAlbumDefaultsAndReadsTheDescriptions) {
    content.writeStartFiles();
    const content::AlbumModel& album = start().album();
    EXPECT_EQ(album.FirstPhoto, 185);
    EXPECT_EQ(album.PhotoCount, 50);
    EXPECT_EQ(album.PhotosPerPage, 15);
    // 50 photos at 15 a page fill three pages and leave 5 for a fourth, so the count is rounded
    // up.
    EXPECT_EQ(album.PageCount, 4);
    EXPECT_EQ(album.CurrentPage, 1);
    EXPECT_EQ(album.CurrentPhoto, -1);
    EXPECT_EQ(album.Descriptions, (content::DescriptionList{"Prima", "Seconda"}));
}

TEST_F(MainWindowTest, TheBackgroundIsDrawnAtItsNaturalSizeWithTheButtonsTransparentOverIt) {
    content.writeStartFiles();
    // Comes after writeStartFiles so that this smaller background takes the place of the usual
    // one. It leaves 124 pixels bare at the right and 100 at the bottom.
    content.writeBackground({900, 600}, QColor(10, 120, 30));
    const QImage shot = start().grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(10, 120, 30));
    EXPECT_EQ(shot.pixelColor(899, 599), QColor(10, 120, 30));
    // A smaller picture leaves the window's colour at the right and bottom.
    EXPECT_EQ(shot.pixelColor(900, 10), buttonFace());
    EXPECT_EQ(shot.pixelColor(10, 600), buttonFace());
    EXPECT_EQ(shot.pixelColor(1023, 699), buttonFace());

    // The key colour (the bottom-left pixel, magenta) shows what lies beneath.
    const QImage picture = button("ImgCompany")->picture();
    // The checks that follow prove transparency only if the corner really holds the key colour.
    ASSERT_EQ(picture.pixelColor(0, 51), QColor(255, 0, 255));
    // Two corners over different ground: the company button's lies on the background, while the
    // last button's, at x 975, is past the picture's 900 pixels and must show the window's colour.
    EXPECT_EQ(shot.pixelColor(160, 496 + 51), QColor(10, 120, 30));
    EXPECT_EQ(shot.pixelColor(924 + 51, 496 + 51), buttonFace());
    // The tile is drawn as it is.
    EXPECT_EQ(shot.pixelColor(160 + 3, 496 + 24), picture.pixelColor(3, 24));
    EXPECT_EQ(picture.pixelColor(3, 24), QColor(255, 255, 128));
}

TEST_F(MainWindowTest, ALargerBackgroundIsCutAtTheRightAndBottom) {
    QImage picture(1200, 800, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Each pixel in the visible part tells its own place, so a shifted or shrunken drawing shows
    // up: (1023, 699) has to be (255, 187, 7). The blue beyond it must not appear.
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1024; ++x)
            picture.setPixelColor(x, y, QColor(x % 256, y % 256, 7));
    content.writeStartFiles();
    content.writePicture("Immagini/Sfondo.bmp", picture, "BMP");
    const QImage shot = start().grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(0, 0, 7));
    EXPECT_EQ(shot.pixelColor(1023, 699), QColor(1023 % 256, 699 % 256, 7));
}

TEST_F(MainWindowTest, ClickingATransparentCornerClicksTheButton) {
    content.writeStartFiles();
    start();
    ImageControl* exit = button("ImgExit");
    // Makes sure that the click below lands on a pixel that is not drawn.
    ASSERT_EQ(exit->picture().pixelColor(0, 0), QColor(255, 0, 255));
    QTest::mouseClick(exit, Qt::LeftButton, {}, QPoint(0, 0));
    // The exit button closes the window, so a hidden window is the sign that the click was taken.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, APressThatEndsOutsideTheButtonIsNoClick) {
    content.writeStartFiles();
    start();
    ImageControl* exit = button("ImgExit");
    QTest::mousePress(exit, Qt::LeftButton, {}, QPoint(20, 20));
    // The release still goes to the button that was pressed, but at x 60, past its width of 52, so
    // the button has to judge the position itself.
    QTest::mouseRelease(exit, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, MissingFilesAreReportedInStartUpOrderAndTheWindowStillShows) {
    std::vector<bool> visibleDuringBox;
    // Besides keeping the message, this presenter notes whether the window was showing at that
    // moment. It runs while start() is still at work, so window has to be set before the files are
    // read.
    ExceptionDisplay::setPresenter([&](const QString& caption, const QString& text) {
        display.boxes.push_back({caption, text});
        visibleDuringBox.push_back(window->isVisible());
    });
    // With only the sounds written, the descriptions and the background are both absent, which
    // makes two messages.
    content.writeSounds();
    start();
    // Both messages come before the window is shown.
    EXPECT_EQ(visibleDuringBox, (std::vector<bool>{false, false}));
    const QString folder = QString::fromStdString(content.programFolder());
    EXPECT_EQ(display.texts(), (std::vector<QString>{
                                   "Cannot open file " + folder + "Descrizioni.dat.",
                                   "Cannot open file " + folder + "Immagini/Sfondo.bmp.",
                               }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->album().Descriptions.empty());
    EXPECT_EQ(window->album().CurrentPage, 1);
    const QImage shot = window->grab().toImage();
    // No button lies at this point, so without a background the bare window is seen.
    EXPECT_EQ(shot.pixelColor(500, 100), buttonFace());
}

TEST_F(MainWindowTest, ABackgroundThatIsNoBitmapIsReported) {
    content.writeStartFiles();
    // The file can be opened, so the message has to be about its contents and not about a missing
    // file.
    content.write("Immagini/Sfondo.bmp", "GIF89a not a bitmap at all");
    start();
    EXPECT_EQ(display.texts(), std::vector<QString>{"Bitmap image is not valid."});
}

// The company's own symbol takes the company button where it is a picture of the button's size;
// anything else under its name leaves the built-in picture, and a larger background is not read
// for a window at its design's size.
struct LogoCase {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    QSize size;
    bool taken;
};

// WindowTest already brings testing::Test as a base; TestWithParam would bring it a second time
// and make its members ambiguous, so only the parameter interface is added.
class CompanyLogoTest : public WindowTest, public testing::WithParamInterface<LogoCase> {};

TEST_P(CompanyLogoTest, TakesTheCompanyButtonOnlyAtTheButtonsSize) {
    content.writeStartFiles();
    QImage logo(GetParam().size, QImage::Format_RGB32);
    logo.fill(Qt::magenta);
    // The modulo keeps the point inside a logo of fewer than 27 pixels a side; at the sizes below
    // it is always (26, 26).
    logo.setPixel(26 % logo.width(), 26 % logo.height(), qRgb(0, 90, 200));
    content.writePicture("Immagini/Logo.png", logo, "PNG");
    content.write("Immagini/Sfondo-grande.jpg", "not read at this size");
    start();
    // QImages of different formats compare unequal even when their colours agree, so both sides
    // are brought to RGB32 first.
    const QImage shown = control("ImgCompany")->picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown == logo, GetParam().taken);
    // A refused logo must leave exactly the built-in picture, not an empty button or a resized
    // logo.
    EXPECT_EQ(shown ==
                  builtInPicture(":/pictures/company.png").convertToFormat(QImage::Format_RGB32),
              !GetParam().taken);
    // A logo of the wrong size is passed over without a message.
    EXPECT_TRUE(display.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, CompanyLogoTest,
                         testing::Values(LogoCase{"ButtonSize", {52, 52}, true},
                                         LogoCase{"Larger", {200, 200}, false},
                                         LogoCase{"Smaller", {40, 52}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
