#include "app/Label.h"
#include "app/Windows1252.h"
#include "app/album/ImageView.h"
#include "app/album/NeighbourPictures.h"
#include "app/panels/GlassPanel.h"
#include "tests/album/JpegTestFiles.h"
#include "tests/app/WindowTest.h"
#include "tests/support/PeakMemory.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using sound::PlayerMode;

// A picture of one colour per photo number, so a view shows whose picture it holds.
QRgb colourOf(int photo) {
    return qRgb((photo * 37) % 256, (photo * 11) % 256, 90);
}

std::string solidJpeg(int photo, int width, int height) {
    RawPicture picture{width, height, 3, {}};
    const QRgb colour = colourOf(photo);
    for (int i = 0; i < width * height; ++i) {
        picture.bytes.push_back(std::uint8_t(qRed(colour)));
        picture.bytes.push_back(std::uint8_t(qGreen(colour)));
        picture.bytes.push_back(std::uint8_t(qBlue(colour)));
    }
    return encodeJpeg(picture);
}

class AlbumFlowTest : public WindowTest {
protected:
    void SetUp() override {
        content.writeStartFiles();
        QByteArray lines;
        for (int photo = 185; photo < 245; ++photo)
            lines += "Foto " + QByteArray::number(photo) + " citt\xE0\r\n";
        content.writeDescriptions(lines);
        for (int photo = 185; photo <= 234; ++photo) {
            writeJpeg("Ombre", photo, 16, 12);
            writeJpeg("Foto", photo, photo == 190 ? 30 : 40, photo == 190 ? 40 : 30);
        }
    }

    void writeJpeg(const QString& folder, int photo, int width, int height) {
        const std::string bytes = solidJpeg(photo, width, height);
        content.write(folder + "/Immagine " + QString::number(photo) + ".jpg",
                      QByteArray(bytes.data(), qsizetype(bytes.size())));
    }

    // A file that exists but that nobody can open: a socket in its place.
    void putSocket(const QString& relative) {
        const QString path = content.path(relative);
        QFile::remove(path);
        const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(socketFd);
    }

    ImageView* slot(int number) {
        return control<ImageView>(qPrintable("ImageEnView" + QString::number(number)));
    }

    // The colour a view shows in its middle, or an invalid colour when it holds no picture.
    static std::optional<QRgb> shownPhoto(ImageView* view) {
        if (view->picture().isNull())
            return std::nullopt;
        return view->picture().pixel(view->picture().width() / 2, view->picture().height() / 2);
    }

    static bool shows(ImageView* view, int photo) {
        const auto colour = shownPhoto(view);
        return colour && closeColours(*colour, colourOf(photo));
    }

    void quiet() {
        play(400ms);
        ASSERT_EQ(window->MplClick.Mode(), PlayerMode::Stopped);
        ASSERT_EQ(window->MplMouse.Mode(), PlayerMode::Stopped);
    }

    QString albumDescription() const { return window->LblAlbumDescription->text(); }
    QString zoomDescription() const { return window->LblZoomDescription->text(); }
    bool visible(const char* name) const { return control<QWidget>(name)->isVisible(); }

    QPoint slotCentre(int number) {
        ImageView* view = slot(number);
        return view->mapTo(window.get(), view->rect().center());
    }
};

TEST_F(AlbumFlowTest, OpeningTheAlbumFillsPageOneAndRestoresThePointer) {
    start();
    click("ImgAlbum");
    for (int number = 1; number <= 15; ++number)
        EXPECT_TRUE(shows(slot(number), 184 + number)) << number;
    EXPECT_FALSE(visible("ImgAlbumBack"));
    EXPECT_TRUE(visible("ImgAlbumNext"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(slot(1)->geometry().topLeft(), QPoint(2 + 24, 2 + 16));
    EXPECT_EQ(slot(15)->geometry(), QRect(2 + 632, 2 + 272, 137, 105));
    EXPECT_EQ(slot(1)->background(), QColor(Qt::white));
}

TEST_F(AlbumFlowTest, PageFourShowsFivePhotosAndRefusesItsEmptySlotsSilently) {
    start();
    click("ImgAlbum");
    for (int page = 2; page <= 4; ++page)
        click("ImgAlbumNext");
    EXPECT_EQ(window->album().CurrentPage, 4);
    EXPECT_TRUE(shows(slot(5), 234));
    for (int number = 6; number <= 15; ++number)
        EXPECT_FALSE(shownPhoto(slot(number))) << number;
    EXPECT_TRUE(visible("ImgAlbumBack"));
    EXPECT_FALSE(visible("ImgAlbumNext"));

    quiet();
    click("ImageEnView6");
    EXPECT_EQ(window->MplClick.Mode(), PlayerMode::Stopped);
    EXPECT_TRUE(visible("CntAlbum"));
    EXPECT_FALSE(visible("CntZoom"));
    EXPECT_EQ(window->album().CurrentPhoto, 235);

    // Hovering a slot beyond the catalogue still sounds and shows its line.
    pointAt(QPoint(5, 5));
    pointAt(slotCentre(6));
    EXPECT_EQ(window->MplMouse.Mode(), PlayerMode::Playing);
    EXPECT_EQ(albumDescription(), QString::fromUtf8("Foto 235 città"));
}

// An album file of 37 photos with UTF-8 descriptions: three pages, the zoom ends at photo 221,
// and captions in any script show as written.
TEST_F(AlbumFlowTest, AnAlbumOf37PhotosEndsAtPhoto221AndShowsUtf8Captions) {
    content.write("Album.txt", "photos: 37\ndescriptions: utf-8\n");
    QByteArray lines = "\xEF\xBB\xBFWidok z \xC5\x81odzi & okolic\r\n";
    for (int photo = 186; photo < 221; ++photo)
        lines += "Foto " + QByteArray::number(photo) + "\r\n";
    lines += "Colazione \xE2\x98\x95 e caf\xE9\r\n"; // one byte that is not UTF-8
    lines += "Oltre l'album\r\n";
    content.writeDescriptions(lines);
    start();
    click("ImgAlbum");
    pointAt(QPoint(5, 5));
    pointAt(slotCentre(1));
    // The "&" is an underline marker, as in every description.
    EXPECT_EQ(albumDescription(), QString::fromUtf8("Widok z Łodzi & okolic"));
    click("ImgAlbumNext");
    click("ImgAlbumNext");
    EXPECT_EQ(window->album().CurrentPage, 3);
    EXPECT_FALSE(visible("ImgAlbumNext"));
    EXPECT_TRUE(shows(slot(7), 221));
    pointAt(slotCentre(8));
    EXPECT_EQ(albumDescription(), QString::fromUtf8("Oltre l'album"));
    click("ImageEnView8");
    EXPECT_FALSE(visible("CntZoom"));
    click("ImageEnView7");
    ASSERT_TRUE(visible("CntZoom"));
    EXPECT_EQ(window->album().CurrentPhoto, 221);
    EXPECT_EQ(zoomDescription(), QString::fromUtf8("Colazione ☕ e café"));
    EXPECT_TRUE(visible("ImgZoomBack"));
    EXPECT_FALSE(visible("ImgZoomNext"));
    click("ImgZoomBack");
    EXPECT_EQ(zoomDescription(), "Foto 220");
    EXPECT_TRUE(visible("ImgZoomNext"));
    EXPECT_TRUE(display.boxes.empty());
}

// Large pictures are decoded side by side on the page fill's threads; every slot still shows
// what loading its file alone for its view gives, a damaged file included.
TEST_F(AlbumFlowTest, APageOfLargePicturesComesOutAsLoadedOneByOne) {
    const auto bytes = [](const std::string& jpeg) {
        return QByteArray(jpeg.data(), qsizetype(jpeg.size()));
    };
    const std::string large = encodeJpeg(noise(1024, 512), {JCS_YCbCr, false, true, 2, 2});
    const std::string other = encodeJpeg(noise(800, 800), {JCS_YCbCr, false, true, 2, 1});
    for (int photo = 185; photo < 200; ++photo)
        content.write("Ombre/Immagine " + QString::number(photo) + ".jpg",
                      bytes(photo % 2 ? large : other));
    content.write("Ombre/Immagine 190.jpg", bytes(large.substr(0, large.size() * 4 / 5)));
    start();
    click("ImgAlbum");
    for (int number = 1; number <= 15; ++number) {
        QImage alone;
        JpegViewFit fit{slot(number)->size()};
        const std::string path =
            content.path("Ombre/Immagine " + QString::number(184 + number) + ".jpg").toStdString();
        ASSERT_NE(loadJpegFile(path, alone, jpegPixelLimit, nullptr, &fit),
                  JpegLoadResult::NotDecoded);
        EXPECT_EQ(slot(number)->picture(), alone) << number;
        EXPECT_EQ(slot(number)->fullSize(), fit.fullSize) << number;
    }
    EXPECT_TRUE(display.boxes.empty());
}

// Thumbnails of a few hundred bytes declaring huge sizes: baseline ones decode at an eighth,
// reduced as their rows come, to no more than their cells show; progressive ones would need
// their whole coefficients and are refused before that memory is taken, their cells blank. A
// page of them costs little more than its cells show, on every page turn: fifteen pictures of
// at most twice 137 x 105 take 3.3 MB; an eighth of one 10000 x 10000 picture would take 6.
TEST_F(AlbumFlowTest, APageOfThumbnailsDeclaringHugeSizesCostsWhatItsCellsShow) {
    const RawPicture grey{16, 16, 1, std::vector<unsigned char>(256, 128)};
    const std::string baseline = encodeJpeg(grey, {JCS_GRAYSCALE});
    const std::string progressive = encodeJpeg(grey, {JCS_GRAYSCALE, true});
    const std::vector<std::string> crafted = {
        withDeclaredSize(progressive, 15000, 15000),
        withDeclaredSize(baseline, 10000, 10000),
        withDeclaredSize(baseline, 65500, 65500),
    };
    for (int photo = 185; photo <= 214; ++photo) {
        const std::string& jpeg = crafted[std::size_t(photo % 3)];
        content.write("Ombre/Immagine " + QString::number(photo) + ".jpg",
                      QByteArray(jpeg.data(), qsizetype(jpeg.size())));
    }
    ASSERT_TRUE(PeakMemory::available()) << "the allocations of the process are not counted";
    start();
    for (const char* button : {"ImgAlbum", "ImgAlbumNext", "ImgAlbumBack"}) {
        const PeakMemory memory;
        click(button);
        EXPECT_LT(memory.risenMegabytes(), 16) << button;
        for (int number = 1; number <= 15; ++number) {
            ImageView* view = slot(number);
            if (window->album().SlotPhoto(window->album().CurrentPage, number) % 3 == 0) {
                EXPECT_TRUE(view->picture().isNull()) << button << " " << number;
                continue;
            }
            // The 65500 x 65500 one is drawn at the one-per-cent floor, 655 x 655 clipped.
            const QSize drawn = fitPicture(view->fullSize(), view->size()).scaledSize;
            EXPECT_FALSE(view->picture().isNull()) << button << " " << number;
            EXPECT_LE(view->picture().width(), 2 * drawn.width()) << button << " " << number;
            EXPECT_LE(view->picture().height(), 2 * drawn.height()) << button << " " << number;
        }
    }
    EXPECT_TRUE(display.boxes.empty());
}

TEST_F(AlbumFlowTest, ReopeningTheAlbumShowsPageOneAgain) {
    start();
    click("ImgAlbum");
    click("ImgAlbumNext");
    click("ImgAlbumNext");
    click("ImgAlbumClose");
    click("ImgAlbum");
    EXPECT_EQ(window->album().CurrentPage, 1);
    EXPECT_TRUE(shows(slot(1), 185));
    EXPECT_FALSE(visible("ImgAlbumBack"));
    EXPECT_TRUE(visible("ImgAlbumNext"));
}

TEST_F(AlbumFlowTest, ZoomCrossesAPageBoundaryAndReturnsToThePageItLeft) {
    start();
    click("ImgAlbum");
    quiet();
    click("ImageEnView15");
    EXPECT_EQ(window->MplClick.Mode(), PlayerMode::Playing); // once, from the zoom's load
    EXPECT_FALSE(visible("CntAlbum"));
    EXPECT_TRUE(visible("CntZoom"));
    EXPECT_EQ(control<QWidget>("CntZoom")->pos(), QPoint(111, 13));
    EXPECT_TRUE(shows(window->ImgZoom, 199));
    EXPECT_EQ(zoomDescription(), QString::fromUtf8("Foto 199 città"));

    click("ImgZoomNext");
    EXPECT_EQ(window->album().CurrentPhoto, 200);
    EXPECT_EQ(window->album().CurrentPage, 1);
    EXPECT_TRUE(shows(window->ImgZoom, 200));
    EXPECT_TRUE(visible("ImgZoomBack"));
    EXPECT_TRUE(visible("ImgZoomNext"));

    click("ImgZoomClose");
    EXPECT_TRUE(visible("CntAlbum"));
    EXPECT_EQ(control<QWidget>("CntAlbum")->pos(), QPoint(71, 41));
    EXPECT_TRUE(shows(slot(15), 199));
    EXPECT_FALSE(visible("ImgAlbumBack"));
}

TEST_F(AlbumFlowTest, TheZoomArrowsStopAtBothEndsOfTheCatalogue) {
    start();
    click("ImgAlbum");
    click("ImageEnView1");
    EXPECT_FALSE(visible("ImgZoomBack"));
    EXPECT_TRUE(visible("ImgZoomNext"));
    click("ImgZoomClose");
    for (int page = 2; page <= 4; ++page)
        click("ImgAlbumNext");
    click("ImageEnView5");
    EXPECT_EQ(window->album().CurrentPhoto, 234);
    EXPECT_TRUE(visible("ImgZoomBack"));
    EXPECT_FALSE(visible("ImgZoomNext"));
}

TEST_F(AlbumFlowTest, APortraitPhotoIsCentredBetweenBandsOfTheButtonFace) {
    start();
    click("ImgAlbum");
    click("ImageEnView6"); // photo 190, 30 x 40
    const QImage shot = window->ImgZoom->grab().toImage();
    const QColor face = window->palette().color(QPalette::Button);
    EXPECT_EQ(window->ImgZoom->drawnRect(), QRect(140, 0, 361, 481));
    EXPECT_EQ(shot.pixelColor(10, 240), face);
    EXPECT_EQ(shot.pixelColor(630, 240), face);
}

TEST_F(AlbumFlowTest, PassingFromSlotToSlotLeavesBeforeItEnters) {
    content.writeDescriptions("Prima\r\nSeconda\r\nTerza\r\n");
    start();
    click("ImgAlbum");
    std::vector<QString> seen;
    pointAt(QPoint(5, 5));
    pointAt(slotCentre(3));
    seen.push_back(albumDescription());
    pointAt(slotCentre(2));
    seen.push_back(albumDescription());
    // Slot 4 has no line: the text the leave restored stays.
    pointAt(slotCentre(4));
    seen.push_back(albumDescription());
    pointAt(QPoint(5, 5));
    seen.push_back(albumDescription());
    EXPECT_EQ(seen, (std::vector<QString>{"Terza", "Seconda", "Seleziona una foto...",
                                          "Seleziona una foto..."}));
}

TEST_F(AlbumFlowTest, AThumbnailWithNothingDecodableBlanksItsSlotWithoutAMessage) {
    start();
    click("ImgAlbum");
    ASSERT_TRUE(shows(slot(1), 185));
    content.write("Ombre/Immagine 185.jpg", "\x89PNG\r\n\x1a\n not a JPEG at all");
    click("ImgAlbumClose");
    click("ImgAlbum");
    EXPECT_FALSE(shownPhoto(slot(1)));
    EXPECT_TRUE(shows(slot(2), 186));
    EXPECT_TRUE(display.boxes.empty());
}

TEST_F(AlbumFlowTest, AThumbnailThatCannotBeOpenedIsReportedOnceAfterTheWholePage) {
    start();
    click("ImgAlbum");
    putSocket("Ombre/Immagine 186.jpg");
    putSocket("Ombre/Immagine 188.jpg");
    click("ImgAlbumClose");
    click("ImgAlbum");
    EXPECT_EQ(display.texts(), std::vector<QString>{"Cannot open file " +
                                                    content.path("Ombre/Immagine 186.jpg") + "."});
    EXPECT_FALSE(shownPhoto(slot(2)));
    EXPECT_FALSE(shownPhoto(slot(4)));
    EXPECT_TRUE(shows(slot(3), 187));
    EXPECT_TRUE(shows(slot(15), 199));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(visible("ImgAlbumNext"));
}

TEST_F(AlbumFlowTest, AZoomedPhotoThatCannotBeOpenedBlanksTheViewAndTheRestFollows) {
    putSocket("Foto/Immagine 186.jpg");
    start();
    click("ImgAlbum");
    click("ImageEnView1");
    ASSERT_TRUE(shows(window->ImgZoom, 185));
    click("ImgZoomNext");
    EXPECT_EQ(display.texts(), std::vector<QString>{"Cannot open file " +
                                                    content.path("Foto/Immagine 186.jpg") + "."});
    EXPECT_FALSE(shownPhoto(window->ImgZoom));
    EXPECT_EQ(zoomDescription(), QString::fromUtf8("Foto 186 città"));
    EXPECT_TRUE(visible("ImgZoomBack"));
}

TEST_F(AlbumFlowTest, AMissingPhotoLeavesThePreviousPhotoAndItsDescription) {
    QFile::remove(content.path("Foto/Immagine 186.jpg"));
    start();
    click("ImgAlbum");
    click("ImageEnView1");
    click("ImgZoomNext");
    EXPECT_TRUE(shows(window->ImgZoom, 185));
    EXPECT_EQ(zoomDescription(), QString::fromUtf8("Foto 185 città"));
    EXPECT_TRUE(visible("ImgZoomBack")); // the arrows follow photo 186
    EXPECT_TRUE(display.boxes.empty());
}

// --- a description of any length ---

struct LongLineCase {
    const char* name;
    std::string line;
};

void PrintTo(const LongLineCase& c, std::ostream* os) {
    *os << c.name;
}

std::string repeated(std::string_view piece, std::size_t size) {
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    return text;
}

class LongDescriptionTest : public AlbumFlowTest,
                            public testing::WithParamInterface<LongLineCase> {};

// Only what the box can show is decoded and laid out: the hover costs what a full box costs, and
// the box shows what it would show of the whole line.
TEST_P(LongDescriptionTest, OnHoverCostsWhatAFullBoxCosts) {
    ASSERT_TRUE(PeakMemory::available()) << "the allocations of the process are not counted";
    const std::string& line = GetParam().line;
    content.writeDescriptions(QByteArray::fromStdString("Prima\r\n" + line + "\r\nTerza\r\n"));
    start();
    click("ImgAlbum");
    // Through a short line first: the pointer may already stand where the last test left it.
    pointAt(slotCentre(1));
    pointAt(QPoint(5, 5));
    Label* label = window->LblAlbumDescription;
    const PeakMemory memory;
    pointAt(slotCentre(2));
    const QImage shown = label->grab().toImage();
    EXPECT_LT(memory.risenMegabytes(), 24);

    const qsizetype limit = label->shownLimit();
    // Compared without printing: a failure would print megabytes.
    EXPECT_TRUE(albumDescription() == fromWindows1252(std::string_view(line).substr(0, limit)))
        << "the box shows " << albumDescription().size() << " characters of " << limit;
    label->setText(fromWindows1252(std::string_view(line).substr(0, 4 * limit)));
    EXPECT_TRUE(label->grab().toImage() == shown) << "the box shows more of a longer text";
}

INSTANTIATE_TEST_SUITE_P(Lines, LongDescriptionTest,
                         testing::ValuesIn(std::vector<LongLineCase>{
                             {"OneWord", std::string(std::size_t(16) << 20, 'x')},
                             {"Words", repeated("vino rosso di collina ", std::size_t(16) << 20)},
                             {"Ampersands", repeated("&&&a", std::size_t(16) << 20)},
                             {"SoftHyphensThenWords", std::string(std::size_t(8) << 20, '\xAD') +
                                                          repeated("uva ", std::size_t(8) << 20)},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// What becomes of a prepared neighbour's file before the visitor steps to it.
enum class Change { None, SameIdentity, Rewritten, Replaced, Removed, Unopenable };

struct NeighbourCase {
    const char* name;
    Change change;
    int shown; // the photo whose colour the view shows after the step; 0: none
    bool box;  // the open error is shown
};

void PrintTo(const NeighbourCase& c, std::ostream* out) {
    *out << c.name;
}

class AlbumNeighbourTest : public AlbumFlowTest, public testing::WithParamInterface<NeighbourCase> {
protected:
    // The file of a photo, its picture padded to a size that any photo's fits in, so that one
    // photo's file can be rewritten as another's without changing size.
    void writePadded(const QString& relative, int photo) {
        std::string jpeg = solidJpeg(photo, 40, 30);
        jpeg.resize(4096, '\0');
        content.write(relative, QByteArray(jpeg.data(), qsizetype(jpeg.size())));
    }

    // Waits until the background thread has prepared the file for the view.
    void waitUntilPrepared(const QString& relative, QSize area) {
        const std::string path = content.path(relative).toStdString();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window->neighbourPictures()->isPrepared(path, area); }, 10000))
            << relative.toStdString();
    }

    void change(const QString& relative, Change how) {
        const QString path = content.path(relative);
        struct stat before {};
        ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &before), 0);
        switch (how) {
        case Change::None:
            break;
        case Change::SameIdentity:
        case Change::Rewritten: {
            writePadded(relative, 222);
            if (how == Change::SameIdentity) {
                // Same device, inode, size and time of change: nothing tells the files apart.
                const timespec times[2] = {before.st_atim, before.st_mtim};
                ASSERT_EQ(::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, 0), 0);
            } else {
                const timespec times[2] = {before.st_atim,
                                           {before.st_mtim.tv_sec - 10, before.st_mtim.tv_nsec}};
                ASSERT_EQ(::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, 0), 0);
            }
            break;
        }
        case Change::Replaced:
            writePadded("Foto/new.jpg", 222);
            ASSERT_EQ(::rename(content.path("Foto/new.jpg").toLocal8Bit().constData(),
                               path.toLocal8Bit().constData()),
                      0);
            break;
        case Change::Removed:
            ASSERT_TRUE(QFile::remove(path));
            break;
        case Change::Unopenable:
            putSocket(relative);
            break;
        }
    }
};

// The zoom's next photo is prepared while the visitor looks at the current one. It is shown
// only while its file is the one decoded; otherwise the step loads the file as it would have,
// error boxes included, and a file gone meanwhile is missing.
TEST_P(AlbumNeighbourTest, APreparedPhotoIsShownOnlyWhileItsFileIsTheOneDecoded) {
    const NeighbourCase& c = GetParam();
    writePadded("Foto/Immagine 200.jpg", 200);
    start();
    click("ImgAlbum");
    click("ImageEnView15");
    ASSERT_TRUE(shows(window->ImgZoom, 199));
    waitUntilPrepared("Foto/Immagine 200.jpg", window->ImgZoom->size());
    change("Foto/Immagine 200.jpg", c.change);
    click("ImgZoomNext");
    if (c.shown)
        EXPECT_TRUE(shows(window->ImgZoom, c.shown));
    else
        EXPECT_FALSE(shownPhoto(window->ImgZoom));
    EXPECT_EQ(display.texts(),
              c.box ? std::vector<QString>{"Cannot open file " +
                                           content.path("Foto/Immagine 200.jpg") + "."}
                    : std::vector<QString>{});
    EXPECT_EQ(zoomDescription(),
              QString::fromUtf8(c.change == Change::Removed ? "Foto 199 città" : "Foto 200 città"));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AlbumNeighbourTest,
    testing::ValuesIn(std::vector<NeighbourCase>{
        {"unchanged", Change::None, 200, false},
        // The prepared picture is the proof that it was used: the file now holds photo 222's.
        {"rewrittenUnnoticeably", Change::SameIdentity, 200, false},
        {"rewritten", Change::Rewritten, 222, false},
        {"replaced", Change::Replaced, 222, false},
        // Missing: the view keeps the photo before, with its description.
        {"removed", Change::Removed, 199, false},
        {"unopenable", Change::Unopenable, 0, true},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// The next page's thumbnails are prepared while the visitor looks at a page, and the step
// shows them; one whose file changed meanwhile is loaded again.
TEST_F(AlbumNeighbourTest, ThePreparedNextPageIsShown) {
    for (int photo = 200; photo <= 214; ++photo)
        writePadded("Ombre/Immagine " + QString::number(photo) + ".jpg", photo);
    start();
    click("ImgAlbum");
    for (int photo = 200; photo <= 214; ++photo)
        waitUntilPrepared("Ombre/Immagine " + QString::number(photo) + ".jpg", slot(1)->size());
    change("Ombre/Immagine 200.jpg", Change::SameIdentity);
    change("Ombre/Immagine 201.jpg", Change::Rewritten);
    click("ImgAlbumNext");
    EXPECT_TRUE(shows(slot(1), 200));
    EXPECT_TRUE(shows(slot(2), 222));
    for (int number = 3; number <= 15; ++number)
        EXPECT_TRUE(shows(slot(number), 199 + number)) << number;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(display.boxes.empty());
}

} // namespace
