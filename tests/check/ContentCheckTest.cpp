/*
 * Runs the content checker over folders made for the purpose and compares its findings and exit
 * code with tables. Each BrokenCase holds a name, a function that alters a folder and the findings
 * expected; BrokenFolderTest copies a complete folder, lets the function alter the copy, checks it
 * and compares the problems in report order. The case tables share that one test body and differ
 * only in their instantiation. Separate tests cover the demo folder, a missing and an unreadable
 * folder, the fit of the built-in captions and the command line program.
 */
#include "tools/vetrina-check/ContentCheck.h"

#include "tests/check/CheckFolder.h"
#include "tests/content/BitmapWriter.h"
#include "app/Fonts.h"
#include "content/InterfaceTexts.h"
#include "tools/vetrina-check/CheckSteps.h"
#include "tools/vetrina-check/Report.h"

#include <QBuffer>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <unistd.h>

using check::Finding;
using check::Severity;
using testing::HasSubstr;
using testing::Not;
namespace fs = std::filesystem;

namespace {

// The report as the terminal shows it, for failure messages.
std::string reportOf(const CheckFolder& folder, const std::vector<Finding>& findings) {
    std::ostringstream report;
    check::printReport(report, folder.folder(), findings);
    return report.str();
}

// Drops the OK findings and keeps the order of the rest, so the tables need to list only what is
// wrong and can be compared index by index.
std::vector<Finding> problems(const std::vector<Finding>& findings) {
    std::vector<Finding> found;
    for (const Finding& finding : findings) {
        if (finding.severity != Severity::Ok)
            found.push_back(finding);
    }
    return found;
}

// A real picture in another format: written under a .bmp or .jpg name, it tests that the checker
// goes by the data and not by the extension.
std::string pngBytes() {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A background of the window's size, every byte of its pixels the same.
std::string background(bitmap_writer::Bitmap layout, char byte, std::size_t cut = 0) {
    layout.width = 1024;
    layout.height = 700;
    // Bitmap rows are padded to a multiple of 4 bytes, so the bits are rounded up to whole 32-bit
    // units: at 24 bits (24576 + 31) / 32 = 768 units, or 3072 bytes; at 8 bits 1024 bytes.
    const std::size_t rowBytes = (1024 * std::size_t(layout.bitCount) + 31) / 32 * 4;
    // The cut shortens the pixel data at its end. It must not exceed the full size, since the
    // subtraction is unsigned and would wrap round.
    layout.pixels.assign(rowBytes * 700 - cut, byte);
    return bitmap_writer::bitmapFile(layout);
}

std::string thumbnail(int number) {
    return "Ombre/Immagine " + std::to_string(number) + ".jpg";
}

std::string photo(int number) {
    return "Foto/Immagine " + std::to_string(number) + ".jpg";
}

// Removes the thumbnails or photos, or both, of photos first to last.
void removePictures(const CheckFolder& f, int first, int last, bool thumbnails, bool photos) {
    // Both ends are included, so the same number given twice removes the pictures of a single
    // photo.
    for (int number = first; number <= last; ++number) {
        if (thumbnails)
            f.remove(thumbnail(number));
        if (photos)
            f.remove(photo(number));
    }
}

// The demo folder must stay without a warning as well as without an error, since anything but OK
// counts as a problem here. The printed report names the culprit when it fails.
TEST(DemoContentCheckTest, FindsNothingToReport) {
    const std::vector<Finding> findings = check::checkContentFolder(VETRINA_DEMO_FOLDER);
    std::ostringstream report;
    check::printReport(report, VETRINA_DEMO_FOLDER, findings);
    EXPECT_TRUE(problems(findings).empty()) << report.str();
    EXPECT_EQ(check::exitCode(findings), 0);
}

TEST(MissingFolderCheckTest, IsAnError) {
    const std::vector<Finding> findings = check::checkContentFolder("/vetrina-no-such-folder/");
    // One finding for the whole folder, not one for each file that cannot be found in it. The
    // assertion stops the test before front() is called on an empty list.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings.front().severity, Severity::Error);
    EXPECT_EQ(check::exitCode(findings), 2);
}

// --- broken folders ---

struct Expected {
    Severity severity;
    std::string item;
    std::string phrase; // part of the message
};

// One row of a table. The function gets a fresh copy of the complete folder, so it describes only
// the difference from a folder in which nothing is wrong.
struct BrokenCase {
    const char* name;
    std::function<void(const CheckFolder&)> breakIt;
    // An empty list states that the change must pass without any warning, which guards against
    // false alarms.
    std::vector<Expected> expected; // every finding that is not OK, in report order
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenFolderTest : public testing::TestWithParam<BrokenCase> {
protected:
    // Each instantiation below is a suite of its own to googletest, so the complete folder is
    // built once for each table and then copied for each case.
    static void SetUpTestSuite() {
        complete_ = std::make_unique<CheckFolder>();
        writeCompleteContent(*complete_);
    }
    static void TearDownTestSuite() { complete_.reset(); }

    static inline std::unique_ptr<CheckFolder> complete_;
};

TEST_P(BrokenFolderTest, ReportsEachProblemWithItsSeverity) {
    const BrokenCase& c = GetParam();
    const CheckFolder folder;
    // Working on a copy keeps the cases independent: complete_ must never be altered, or the later
    // cases of the table would start from a damaged folder.
    folder.copyFrom(*complete_);
    c.breakIt(folder);

    const std::vector<Finding> findings = check::checkContentFolder(folder.folder());
    // Adds the whole report to any failure below, including the findings that are OK.
    SCOPED_TRACE(reportOf(folder, findings));
    const std::vector<Finding> found = problems(findings);
    // The loop indexes both lists with the same counter, so unequal lengths must end the test
    // here.
    ASSERT_EQ(found.size(), c.expected.size());
    Severity worst = Severity::Ok;
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].severity, c.expected[i].severity) << i;
        EXPECT_EQ(found[i].item, c.expected[i].item) << i;
        // Only a part of the message is compared, so the rest of its wording can change without
        // touching the table.
        EXPECT_THAT(found[i].message, HasSubstr(c.expected[i].phrase)) << i;
        // Taking the maximum relies on the values of Severity rising with gravity.
        worst = std::max(worst, c.expected[i].severity);
    }
    // The exit code is the worst severity as a number; it is worked out from the expected
    // findings, so it stays 0 for a case that expects none.
    EXPECT_EQ(check::exitCode(findings), int(worst));
}

const BrokenCase kBrokenCases[] = {
    {"Complete", [](const CheckFolder&) {}, {}},
    // The background picture.
    {"BackgroundMissing",
     [](const CheckFolder& f) { f.remove("Immagini/Sfondo.bmp"); },
     {{Severity::Error, "Immagini/Sfondo.bmp", "Missing: the program shows an error"}}},
    {"BackgroundUnderOtherCase",
     [](const CheckFolder& f) {
         // The file is renamed first, while its folder still has the name used in the path. Both
         // names then differ in case only, and one warning is expected to cover both.
         f.rename("Immagini/Sfondo.bmp", "Immagini/SFONDO.bmp");
         f.rename("Immagini", "immagini");
     },
     {{Severity::Warning, "immagini/SFONDO.bmp", "should be \"Immagini/Sfondo.bmp\""}}},
    {"BackgroundIsAFolder",
     [](const CheckFolder& f) {
         // The file must go before a folder can take its name.
         f.remove("Immagini/Sfondo.bmp");
         f.makeFolder("Immagini/Sfondo.bmp");
     },
     {{Severity::Error, "Immagini/Sfondo.bmp", "A folder, not a file"}}},
    {"BackgroundNotABitmap",
     [](const CheckFolder& f) { f.write("Immagini/Sfondo.bmp", pngBytes()); },
     {{Severity::Error, "Immagini/Sfondo.bmp", "\"Bitmap image is not valid\""}}},
    {"BackgroundCutShort",
     [](const CheckFolder& f) { f.write("Immagini/Sfondo.bmp", "BM12"); },
     {{Severity::Error, "Immagini/Sfondo.bmp", "\"Stream read error\""}}},
    {"BackgroundPixelsCutShort",
     [](const CheckFolder& f) {
         // A full picture at 24 bits needs 3072 x 700 = 2150400 bytes; this one has 100 fewer,
         // while its header still declares all 700 rows.
         f.write("Immagini/Sfondo.bmp", background({.bitCount = 24}, '\x40', 100));
     },
     {{Severity::Error, "Immagini/Sfondo.bmp", "cut short"}}},
    {"BackgroundOfAnUnknownCompression",
     [](const CheckFolder& f) {
         f.write("Immagini/Sfondo.bmp", background({.bitCount = 24, .compression = 4}, '\x40'));
     },
     {{Severity::Error, "Immagini/Sfondo.bmp", "\"Bitmap image is not valid\""}}},
    {"BackgroundWithAnAlphaChannel",
     [](const CheckFolder& f) {
         // Every pixel byte is 40 hexadecimal, so the fourth mask picks 40 out of FF: each pixel
         // asks to be partly transparent, which an opaque drawing would not honour.
         f.write("Immagini/Sfondo.bmp", background({.headerSize = 56,
                                                    .bitCount = 32,
                                                    .compression = 3,
                                                    .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
                                                   '\x40'));
     },
     {{Severity::Warning, "Immagini/Sfondo.bmp", "draws the whole picture opaque"}}},
    {"BackgroundColoursPastItsPalette",
     [](const CheckFolder& f) {
         // Each pixel is the index C8 hexadecimal, 200, while a palette of two colours has only
         // the indexes 0 and 1.
         f.write("Immagini/Sfondo.bmp",
                 background({.bitCount = 8, .palette = {0xFF0000, 0x00FF00}}, '\xC8'));
     },
     {{Severity::Warning, "Immagini/Sfondo.bmp",
       "palette of 2 colours: the program draws them black"}}},
    {"BackgroundEmpty",
     [](const CheckFolder& f) { f.write("Immagini/Sfondo.bmp", ""); },
     {{Severity::Error, "Immagini/Sfondo.bmp", "without a background picture"}}},
    {"BackgroundSmallerThanTheWindow",
     [](const CheckFolder& f) {
         // The window is 1024 wide, which leaves 1024 - 800 = 224 columns uncovered; the height
         // fits, so only the right side is named.
         f.writeBitmap("Immagini/Sfondo.bmp", {800, 700});
     },
     {{Severity::Warning, "Immagini/Sfondo.bmp", "a band on the right stays empty"}}},
    {"BackgroundLargerThanTheWindow",
     [](const CheckFolder& f) {
         // The width fits, and 768 - 700 = 68 rows fall below the window.
         f.writeBitmap("Immagini/Sfondo.bmp", {1024, 768});
     },
     {{Severity::Warning, "Immagini/Sfondo.bmp", "beyond the window at the bottom"}}},
    // The sounds.
    {"MusicMissing",
     [](const CheckFolder& f) { f.remove("Suoni/Sfondo.wav"); },
     {{Severity::Error, "Suoni/Sfondo.wav",
       "plays no music; every button works, and the exit button ends the program"}}},
    {"ClickNotASound",
     [](const CheckFolder& f) { f.write("Suoni/Click.mp3", "not a sound at all"); },
     {{Severity::Error, "Suoni/Click.mp3",
       "Cannot be played (the file is not a sound file): the program shows an error when it "
       "starts, and the buttons click silently; every button works"}}},
    {"HoverSoundMissing",
     [](const CheckFolder& f) { f.remove("Suoni/Mouse.wav"); },
     {{Severity::Error, "Suoni/Mouse.wav",
       "the pointer entering a thumbnail makes no sound; everything else works"}}},
    {"HoverSoundLong",
     [](const CheckFolder& f) {
         // The length comes back in the message in seconds: 3000 ms as 3.00 s. The sound is valid,
         // so this is a warning and not an error.
         f.writeTone("Suoni/Mouse.wav", Tone{kWav16, 8000, 1, std::chrono::milliseconds(3000)});
     },
     {{Severity::Warning, "Suoni/Mouse.wav", "Plays for 3.00 s"}}},
    // The descriptions.
    {"DescriptionsMissing",
     [](const CheckFolder& f) { f.remove("Descrizioni.dat"); },
     {{Severity::Error, "Descrizioni.dat", "shows no photo descriptions"}}},
    {"DescriptionsShort",
     [](const CheckFolder& f) { f.write("Descrizioni.dat", descriptionLines(48)); },
     {{Severity::Error, "Descrizioni.dat", "48 lines for the 50 photos, so photos 233 to 234"}}},
    {"DescriptionsLong",
     [](const CheckFolder& f) {
         // The extra lines hold text, unlike those of the next case, and follow the 50 of the
         // album directly: they are numbered 51 to 53.
         f.write("Descrizioni.dat", descriptionLines(50) + "Extra\r\nExtra\r\nExtra\r\n");
     },
     {{Severity::Warning, "Descrizioni.dat", "Lines 51 to 53 belong to no photo"}}},
    // Counted, not kept: the check costs what the album's lines cost.
    {"DescriptionsEndInAMillionBreaks",
     [](const CheckFolder& f) {
         // Bare line feeds count as line ends too, although the lines before them end in CR LF: 50
         // + 1000000 gives the last number in the message.
         f.write("Descrizioni.dat", descriptionLines(50) + std::string(1000000, '\n'));
     },
     {{Severity::Warning, "Descrizioni.dat",
       "Lines 61 to 1000050 are never shown. They are empty: perhaps the file ends with extra "
       "line breaks."}}},
    {"DescriptionsWithByteOrderMark",
     [](const CheckFolder& f) {
         // No Album.txt declares UTF-8 here, so the mark is an error; Utf8DescriptionsWithMark
         // below accepts the same three bytes once it does.
         f.write("Descrizioni.dat", "\xEF\xBB\xBF" + descriptionLines(50));
     },
     {{Severity::Error, "Descrizioni.dat", "UTF-8 byte-order mark"}}},
    {"DescriptionsInUtf8",
     [](const CheckFolder& f) {
         std::string lines = descriptionLines(50);
         // The 8 is the length of the text replaced. The two UTF-8 bytes C3 A8 of one letter are
         // read as two Windows-1252 characters, which the message, itself in UTF-8, writes as C3
         // 83 and C2 A8.
         lines.replace(lines.find("Foto 187"), 8, "Caff\xC3\xA8 in vigna");
         f.write("Descrizioni.dat", lines);
     },
     {{Severity::Error, "Descrizioni.dat",
       "in line 3 (photo 187), \"Caff\xC3\xA8\" shows as \"Caff\xC3\x83\xC2\xA8\""}}},
    {"DescriptionsCutByNul",
     [](const CheckFolder& f) {
         std::string lines = descriptionLines(50);
         lines.insert(lines.find("Foto 195"), 1, '\0');
         f.write("Descrizioni.dat", lines);
     },
     {{Severity::Error, "Descrizioni.dat", "in line 11, ends the text for the program"},
      {Severity::Error, "Descrizioni.dat", "10 lines for the 50 photos"}}},
    {"DescriptionTooLong",
     [](const CheckFolder& f) {
         std::string lines = descriptionLines(50);
         std::string longLine;
         for (int i = 0; i < 40; ++i)
             longLine += "vendemmia ";
         lines.insert(lines.find("Foto 196"), longLine);
         f.write("Descrizioni.dat", lines);
     },
     {{Severity::Warning, "Descrizioni.dat line 12",
       "The description of photo 196 is too long for its box"}}},
    {"DescriptionWithAmpersand",
     [](const CheckFolder& f) {
         std::string lines = descriptionLines(50);
         // The line number in the finding follows from the photo: 189 - 185 + 1 = 5.
         lines.replace(lines.find("Foto 189"), 8, "R&D");
         f.write("Descrizioni.dat", lines);
     },
     {{Severity::Warning, "Descrizioni.dat line 5", "single \"&\""}}},
    {"DescriptionEmpty",
     [](const CheckFolder& f) {
         std::string lines = descriptionLines(50);
         const std::size_t at = lines.find("Foto 191");
         // Erases up to the carriage return and leaves the line break. Without the break the later
         // lines would move up by one photo and the file would be a line short, which is another
         // finding.
         lines.erase(at, lines.find('\r', at) - at);
         f.write("Descrizioni.dat", lines);
     },
     {{Severity::Warning, "Descrizioni.dat", "Line 7 is empty"}}},
    // The thumbnails and photos.
    {"ThumbnailMissing",
     [](const CheckFolder& f) { f.remove(thumbnail(190)); },
     {{Severity::Error, "Ombre/Immagine 190.jpg", "Missing: the album shows an empty white cell"}}},
    {"ThumbnailsMissingInARow",
     [](const CheckFolder& f) {
         // Neighbouring numbers with the same problem are expected as one finding that names the
         // first and the last file.
         for (int number = 190; number <= 192; ++number)
             f.remove(thumbnail(number));
     },
     {{Severity::Error, "Ombre/Immagine 190.jpg to Immagine 192.jpg", "for photos 190 to 192"}}},
    {"ThumbnailsFolderMissing",
     [](const CheckFolder& f) { f.remove("Ombre"); },
     {{Severity::Error, "Ombre/", "only empty white cells"}}},
    {"ThumbnailUnderOtherCase",
     [](const CheckFolder& f) { f.rename(thumbnail(190), "Ombre/immagine 190.JPG"); },
     {{Severity::Warning, "Ombre/immagine 190.JPG", "should be \"Immagine 190.jpg\""}}},
    {"ThumbnailsFolderUnderOtherCase",
     [](const CheckFolder& f) { f.rename("Ombre", "OMBRE"); },
     {{Severity::Warning, "OMBRE/", "should be \"Ombre\""}}},
    {"ThumbnailIsAFolder",
     [](const CheckFolder& f) {
         // As with the background, the file has to make room for the folder of the same name.
         f.remove(thumbnail(190));
         f.makeFolder(thumbnail(190));
     },
     {{Severity::Error, "Ombre/Immagine 190.jpg", "A folder, not a picture"}}},
    {"ThumbnailNotAJpeg",
     [](const CheckFolder& f) { f.write(thumbnail(190), pngBytes()); },
     {{Severity::Error, "Ombre/Immagine 190.jpg", "Holds PNG data under a .jpg name"}}},
    {"ThumbnailSmall",
     [](const CheckFolder& f) {
         // The factor is the smaller of 137 / 60 and 105 / 45, that is 2.283 or 228 %; the height
         // becomes 45 x 2.283 = 102.75, rounded to 103.
         f.writeJpeg(thumbnail(190), solid({60, 45}, Qt::red));
     },
     {{Severity::Warning, "Ombre/Immagine 190.jpg", "enlarges it to 137 x 103 (228 %)"}}},
    {"ThumbnailBeyondTheAlbum",
     [](const CheckFolder& f) { f.writeJpeg(thumbnail(236), solid(thumbnailSize, Qt::red)); },
     {{Severity::Warning, "Ombre/Immagine 236.jpg", "cell 7 of the last album page"}}},
    {"PhotoMissing",
     [](const CheckFolder& f) { f.remove(photo(234)); },
     {{Severity::Error, "Foto/Immagine 234.jpg", "still showing the photo and the description"}}},
    // An album that ends early is one cause; a picture missing anywhere else stays an error.
    {"AlbumEndingEarly",
     [](const CheckFolder& f) {
         // Thumbnails, photos and descriptions all stop after photo 187, the third. One warning
         // must stand for all three gaps, with no separate errors for files or lines.
         removePictures(f, 188, 234, true, true);
         f.write("Descrizioni.dat", descriptionLines(3));
     },
     {{Severity::Warning, "Photos 188 to 234",
       "The album ends after photo 187: photos 188 to 234 have neither thumbnails nor photos"}}},
    {"AlbumEndingEarlyWithEmptyDescriptionsToTheEnd",
     [](const CheckFolder& f) {
         removePictures(f, 188, 234, true, true);
         std::string lines = descriptionLines(3);
         // Adds 47 empty lines for photos 188 to 234, so the file has its 50 lines. Those lines
         // belong to photos that do not exist and must not be reported as empty.
         for (int number = 188; number <= 234; ++number)
             lines += "\r\n";
         f.write("Descrizioni.dat", lines);
     },
     {{Severity::Warning, "Photos 188 to 234", "The album ends after photo 187"}}},
    {"AlbumEndingEarlyWithEveryDescription",
     [](const CheckFolder& f) { removePictures(f, 188, 234, true, true); },
     {{Severity::Warning, "Photos 188 to 234",
       "At photo 187 the zoom view still offers its "
       "next arrow, and each step on up to photo 234 "
       "keeps showing photo 187"}}},
    {"AlbumEndingEarlyShortOfDescriptions",
     [](const CheckFolder& f) {
         // Three photos keep their pictures, but only two have a line. The lines are counted
         // against the 3 photos that are there and not against 50.
         removePictures(f, 188, 234, true, true);
         f.write("Descrizioni.dat", descriptionLines(2));
     },
     {{Severity::Error, "Descrizioni.dat", "2 lines for the 3 photos, so photo 187 has no"},
      {Severity::Warning, "Photos 188 to 234", "vetrina-make"}}},
    {"AlbumEndingOnePhotoEarly",
     [](const CheckFolder& f) { removePictures(f, 234, 234, true, true); },
     {{Severity::Warning, "Photo 234", "photo 234 has neither thumbnail nor photo"}}},
    {"AlbumEndingEarlyAfterAPhotoWithoutThumbnail",
     [](const CheckFolder& f) {
         // Photo 188 loses only its thumbnail. Its photo still marks it as part of the album, so
         // the end is placed after 188, and the missing thumbnail remains an error of its own.
         removePictures(f, 188, 188, true, false);
         removePictures(f, 189, 234, true, true);
     },
     {{Severity::Warning, "Photos 189 to 234", "The album ends after photo 188"},
      {Severity::Error, "Ombre/Immagine 188.jpg", "Missing: the album shows an empty white cell"}}},
    {"PicturesMissingInTheMiddle",
     [](const CheckFolder& f) { removePictures(f, 200, 201, true, true); },
     {{Severity::Error, "Ombre/Immagine 200.jpg to Immagine 201.jpg", "for photos 200 to 201"},
      {Severity::Error, "Foto/Immagine 200.jpg to Immagine 201.jpg", "for photos 200 to 201"}}},
    {"ThumbnailsMissingToTheEnd",
     [](const CheckFolder& f) { removePictures(f, 188, 234, true, false); },
     {{Severity::Error, "Ombre/Immagine 188.jpg to Immagine 234.jpg", "for photos 188 to 234"}}},
    {"PhotosMissingToTheEnd",
     [](const CheckFolder& f) { removePictures(f, 188, 234, false, true); },
     {{Severity::Error, "Foto/Immagine 188.jpg to Immagine 234.jpg", "for photos 188 to 234"}}},
    {"NoPicturesAtAll",
     [](const CheckFolder& f) { removePictures(f, 185, 234, true, true); },
     {{Severity::Error, "Ombre/Immagine 185.jpg to Immagine 234.jpg", "for photos 185 to 234"},
      {Severity::Error, "Foto/Immagine 185.jpg to Immagine 234.jpg", "for photos 185 to 234"}}},
    {"PhotoDamaged",
     [](const CheckFolder& f) {
         // The half that is kept holds the start of the file, so it still looks like a JPEG; the
         // picture data breaks off before the end.
         const std::string jpeg = encodeJpeg(noise(photoSize.width(), photoSize.height()));
         f.write(photo(200), jpeg.substr(0, jpeg.size() / 2));
     },
     {{Severity::Error, "Foto/Immagine 200.jpg", "Damaged"}}},
    {"PhotoTurnedByItsTag",
     [](const CheckFolder& f) {
         // The tag is written in little-endian order, the default of withOrientation; the next
         // case uses the other byte order, so both ways of reading EXIF are covered.
         f.write(photo(200), withOrientation(encodeJpeg(solid(photoSize, Qt::red)), 6));
     },
     {{Severity::Warning, "Foto/Immagine 200.jpg", "EXIF orientation 6"}}},
    {"PhotoUpsideDownByItsTag",
     [](const CheckFolder& f) {
         f.write(photo(200), withOrientation(encodeJpeg(solid(photoSize, Qt::red)), 3, true));
     },
     {{Severity::Warning, "Foto/Immagine 200.jpg", "appears upside down"}}},
    {"PhotoUprightByItsTag",
     [](const CheckFolder& f) {
         // Orientation 1 means upright: the mere presence of a tag must not raise a warning.
         f.write(photo(200), withOrientation(encodeJpeg(solid(photoSize, Qt::red)), 1));
     },
     {}},
    {"PhotoInCmyk",
     [](const CheckFolder& f) {
         RawPicture inks{photoSize.width(), photoSize.height(), 4, {}};
         // Four bytes for each pixel, one for each ink: 480 x 360 x 4 = 691200. Fewer would not
         // fill the picture declared above.
         inks.bytes.assign(std::size_t(photoSize.width() * photoSize.height() * 4), 100);
         f.writeJpeg(photo(200), inks, {JCS_CMYK});
     },
     {{Severity::Warning, "Foto/Immagine 200.jpg", "CMYK"}}},
    {"PhotoInGrey",
     [](const CheckFolder& f) {
         RawPicture grey{photoSize.width(), photoSize.height(), 1, {}};
         // One byte for each pixel, 480 x 360 = 172800. Unlike CMYK, a grey JPEG is expected to
         // pass without a finding.
         grey.bytes.assign(std::size_t(photoSize.width() * photoSize.height()), 90);
         f.writeJpeg(photo(200), grey, {JCS_GRAYSCALE});
     },
     {}},
    {"PhotoOfOtherProportions",
     [](const CheckFolder& f) {
         // Swapping the sides makes the photo 360 x 480 while its thumbnail stays 160 x 120. Each
         // file is sound alone; only comparing the two shows the mismatch.
         f.writeJpeg(photo(200), solid(photoSize.transposed(), photoColour(200)));
     },
     {{Severity::Warning, "Photo 200", "(160 x 120, 4:3) and its photo (360 x 480, 3:4)"}}},
    {"PhotoUnderAnUnreadName",
     [](const CheckFolder& f) { f.rename(photo(200), "Foto/Immagine 0200.jpg"); },
     {{Severity::Error, "Foto/Immagine 200.jpg", "Missing"},
      {Severity::Warning, "Foto/Immagine 0200.jpg", "Never shown"}}},
};

// The case names become part of the test names, so they must be unique within a table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, BrokenFolderTest, testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A texts file that gives every key, each text short; replace swaps one line for another.
std::string companyTexts(const std::string& replace = "", const std::string& with = "") {
    std::string file = "# The company panel\n"
                       "title: C h i   s i a m o\n"
                       "paragraph 1: Rossi & Figli, dal 1950.\n"
                       "paragraph 2: Caffè torrefatto ogni giorno.\n"
                       "paragraph 3: Vendita e spedizioni.\n"
                       "paragraph 4: Sfogliate il nostro album.\n"
                       "signature: La Direzione\n"
                       "office 1: Rossi & Figli S.n.c.\n"
                       "office 2: Via Roma 1\n"
                       "office 3: 20100 Milano (MI)\n"
                       "office 4: Partita IVA: 01234567890\n"
                       "contact 1: Tel. +39 02 000 000\n"
                       "contact 2: Sito internet: www.rossi.example\n"
                       "contact 3: E-mail: info@rossi.example\n";
    // Replaces the first match only. A text that does not occur makes replace throw
    // std::out_of_range, so a case cannot silently test an unchanged file.
    if (!replace.empty())
        file.replace(file.find(replace), replace.size(), with);
    return file;
}

const BrokenCase kCompanyTextCases[] = {
    {"TextsComplete", [](const CheckFolder& f) { f.write("Testi.txt", companyTexts()); }, {}},
    {"TextsParagraphTooLong",
     [](const CheckFolder& f) {
         // Forty times 13 characters, 520 in all, stand in for paragraph 3; the other keys keep
         // their short texts, so a single finding is expected.
         std::string longText;
         for (int i = 0; i < 40; ++i)
             longText += "parola lunga ";
         f.write("Testi.txt", companyTexts("Vendita e spedizioni.", longText));
     },
     {{Severity::Warning, "Testi.txt \"paragraph 3\"", "lines, and its label holds 3"}}},
    {"TextsContactLineTooWide",
     [](const CheckFolder& f) {
         f.write("Testi.txt", companyTexts("Via Roma 1", std::string(80, 'W')));
     },
     {{Severity::Warning, "Testi.txt \"office 2\"", "cut off on the right"}}},
    {"TextsDamaged",
     [](const CheckFolder& f) {
         f.write("Testi.txt",
                 companyTexts("signature: La Direzione\n", "La Direzione\nsign: Rossi\n") +
                     "office 1: Citt\xE0\n");
     },
     {{Severity::Warning, "Testi.txt line 16", "not UTF-8"},
      {Severity::Warning, "Testi.txt line 7", "has no \"key:\""},
      {Severity::Warning, "Testi.txt line 8", "unknown key \"sign\""},
      {Severity::Warning, "Testi.txt line 16", "gives \"office 1\" again, after line 9"},
      {Severity::Warning, "Testi.txt", "no text for \"signature\": that line stays empty"}}},
    {"TextsIsAFolder",
     [](const CheckFolder& f) { f.makeFolder("Testi.txt"); },
     {{Severity::Error, "Testi.txt", "A folder, not a file: the company and contacts panels"}}},
};

INSTANTIATE_TEST_SUITE_P(CompanyTexts, BrokenFolderTest, testing::ValuesIn(kCompanyTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Removes the pictures of the photos after the last one kept.
void keepPhotosUpTo(const CheckFolder& f, int last) {
    // Thumbnail and photo go together, up to the last number of the complete folder, 234.
    for (int number = last + 1; number <= 234; ++number) {
        f.remove("Ombre/Immagine " + std::to_string(number) + ".jpg");
        f.remove("Foto/Immagine " + std::to_string(number) + ".jpg");
    }
}

const BrokenCase kAlbumFileCases[] = {
    {"AlbumOf37",
     [](const CheckFolder& f) {
         // Photo 221 is the 37th: 185 + 37 - 1. With pictures, descriptions and Album.txt agreeing
         // on 37, the smaller album is complete and gives no finding.
         keepPhotosUpTo(f, 221);
         f.write("Descrizioni.dat", descriptionLines(37));
         f.write("Album.txt", "# our album\nphotos: 37\n");
     },
     {}},
    {"AlbumOf37WithThePicturesOf40",
     [](const CheckFolder& f) {
         // Pictures up to 224 make 40, three more than declared. Each extra file gets its own
         // warning: the thumbnails still appear in cells of the last page, while the photos are
         // never shown.
         keepPhotosUpTo(f, 224);
         f.write("Descrizioni.dat", descriptionLines(37));
         f.write("Album.txt", "photos: 37\n");
     },
     {{Severity::Warning, "Ombre/Immagine 222.jpg", "not part of the album, yet"},
      {Severity::Warning, "Ombre/Immagine 223.jpg", "cell 9 of the last album page"},
      {Severity::Warning, "Ombre/Immagine 224.jpg", "a click on it does nothing"},
      {Severity::Warning, "Foto/Immagine 222.jpg", "\"Immagine 185.jpg\" to \"Immagine 221.jpg\""},
      {Severity::Warning, "Foto/Immagine 223.jpg", "Never shown"},
      {Severity::Warning, "Foto/Immagine 224.jpg", "Never shown"}}},
    {"AlbumLargerThanItsPictures",
     [](const CheckFolder& f) { f.write("Album.txt", "photos: 60\n"); },
     {{Severity::Warning, "Photos 235 to 244", "Write \"photos: 50\" into Album.txt"}}},
    {"AlbumFileOutOfRange",
     [](const CheckFolder& f) { f.write("Album.txt", "photos: 1000\n"); },
     {{Severity::Warning, "Album.txt line 1", "out of the range 1 to 999"}}},
    {"AlbumFileNotANumber",
     [](const CheckFolder& f) { f.write("Album.txt", "\nphotos: fifty\n"); },
     {{Severity::Warning, "Album.txt line 2", "not a whole number"}}},
    {"AlbumFileUnknownKeyAndValue",
     [](const CheckFolder& f) { f.write("Album.txt", "pages: 4\ndescriptions: latin-2\n"); },
     {{Severity::Warning, "Album.txt line 1", "unknown key \"pages\""},
      {Severity::Warning, "Album.txt line 2", "neither \"utf-8\" nor \"windows-1252\""}}},
    {"AlbumFileIsAFolder",
     [](const CheckFolder& f) { f.makeFolder("Album.txt"); },
     {{Severity::Error, "Album.txt", "A folder, not a file"}}},
    {"Utf8DescriptionsWithMark",
     [](const CheckFolder& f) {
         // With UTF-8 declared, neither the mark nor characters outside Windows-1252 are a
         // problem. The two lines here and the 48 that follow make the 50 the album needs.
         f.write("Album.txt", "descriptions: utf-8\n");
         f.write("Descrizioni.dat", "\xEF\xBB\xBFWidok z \xC5\x81odzi \xE2\x98\x95\r\n"
                                    "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1\r\n" +
                                        descriptionLines(48));
     },
     {}},
    {"Utf8DescriptionsWithWindows1252Bytes",
     [](const CheckFolder& f) {
         f.write("Album.txt", "descriptions: utf-8\n");
         // The byte E0 opens a three-byte sequence in UTF-8, and the carriage return cannot
         // continue it. The 49 other lines are plain, so the message counts one line.
         f.write("Descrizioni.dat", "Citt\xE0\r\n" + descriptionLines(49));
     },
     {{Severity::Warning, "Descrizioni.dat", "1 line holds bytes that are not UTF-8"}}},
    {"Utf8DescriptionTooLong",
     [](const CheckFolder& f) {
         std::string greek;
         // Eight letters and a space, 60 times, are 540 characters but 1020 bytes, as each Greek
         // letter takes two.
         for (int i = 0; i < 60; ++i)
             greek += "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 ";
         f.write("Album.txt", "descriptions: utf-8\n");
         f.write("Descrizioni.dat", greek + "\r\n" + descriptionLines(49));
     },
     {{Severity::Warning, "Descrizioni.dat line 1", "too long for its box"}}},
    {"Utf8DescriptionsReadAsWindows1252",
     [](const CheckFolder& f) {
         // The bytes are valid UTF-8, but nothing declares them so. The remedy in the message is
         // the very line that the cases above write into Album.txt.
         f.write("Descrizioni.dat", "Widok z \xC5\x81odzi\r\n" + descriptionLines(49));
     },
     {{Severity::Error, "Descrizioni.dat", "Write \"descriptions: utf-8\" into Album.txt"}}},
};

INSTANTIATE_TEST_SUITE_P(AlbumFile, BrokenFolderTest, testing::ValuesIn(kAlbumFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

const BrokenCase kLanguageCases[] = {
    {"LanguageEnglish",
     [](const CheckFolder& f) { f.write("Testi.txt", companyTexts() + "language: en\n"); },
     {}},
    {"LanguageUnknown",
     [](const CheckFolder& f) { f.write("Testi.txt", "language: pl\n" + companyTexts()); },
     {{Severity::Warning, "Testi.txt line 1", "gives the language \"pl\""}}},
    {"OwnCaptionTooLong",
     [](const CheckFolder& f) {
         // The company texts are complete, so the only finding concerns the caption the folder
         // supplies itself; the German built-in ones must fit, as LanguageFitTest checks.
         f.write("Testi.txt",
                 companyTexts() + "language: de\ndescription label: Beschreibung des Fotos:\n");
     },
     {{Severity::Warning, "Testi.txt \"description label\"", "before LblAlbumDescription"}}},
    {"OwnTitleTooLong",
     [](const CheckFolder& f) {
         f.write("Testi.txt", companyTexts() + "zoom title: " + std::string(70, 'W') + "\n");
     },
     {{Severity::Warning, "Testi.txt \"zoom title\"", "the panel has room for"}}},
};

INSTANTIATE_TEST_SUITE_P(Language, BrokenFolderTest, testing::ValuesIn(kLanguageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every language's built-in wording fits the labels that show it.
class LanguageFitTest : public testing::TestWithParam<content::Language> {};

TEST_P(LanguageFitTest, EveryCaptionFitsItsLabels) {
    // The font has to be there before any text is measured, or the widths would be those of a
    // substitute.
    ensureTahoma();
    for (std::size_t i = 0; i < content::kInterfaceTexts.size(); ++i) {
        const content::InterfaceText& text = content::kInterfaceTexts[i];
        // Hints are not drawn in a label, so there is no width to hold them to.
        if (text.kind == content::Wording::Hint)
            continue;
        const std::string shown = content::shownWording(i, GetParam(), std::nullopt).text;
        for (const std::string_view name : text.controls) {
            // The list of controls may hold empty names, which stand for no label.
            if (!name.empty()) {
                // An empty result means that the text fits. The loop goes on after a misfit, so
                // one run lists all the captions that are too long.
                EXPECT_EQ(check::labelMisfit(name, QString::fromStdString(shown)), std::nullopt)
                    << name << ": " << shown;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageFitTest,
    testing::Values(content::Language::Italian, content::Language::English,
                    content::Language::German, content::Language::French,
                    content::Language::Spanish),
    [](const testing::TestParamInfo<content::Language>& info) {
        // The language's number is the index into the codes, so the codes must stand in the order
        // of the enumeration.
        return std::string(content::kLanguageCodes[std::size_t(info.param)]);
    });

// The XMP block some editors write, with a turn note and no EXIF one, after the start marker.
std::string withXmpOrientation(const std::string& jpeg, int orientation) {
    // The length 29 is given because the text ends in a zero byte that belongs to it; without the
    // number the string would stop before that byte.
    const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                            "<x:xmpmeta><rdf:Description tiff:Orientation=\"" +
                            std::to_string(orientation) + "\"/></x:xmpmeta>";
    // The length field of a JPEG segment counts its own two bytes but not the marker. For a
    // one-digit orientation the text has 91 bytes, so the field holds 93.
    const std::size_t length = xmp.size() + 2;
    // The start marker takes the first two bytes, and the new segment goes right behind it. The
    // length is written with its high byte first.
    return jpeg.substr(0, 2) + "\xFF\xE1" + char(length >> 8) + char(length & 0xFF) + xmp +
           jpeg.substr(2);
}

// A JPEG start and a frame header of 12-bit samples, as some cameras and scanners write.
std::string twelveBitJpeg() {
    // The explicit length 23 keeps the zero bytes, at the first of which the string would
    // otherwise end. No picture data follows the header, so the header alone must lead to the
    // finding.
    return std::string("\xFF\xD8\xFF\xC1\x00\x11\x0C\x00\x78\x00\xA0\x03"
                       "\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9",
                       23);
}

const BrokenCase kCauseCases[] = {
    {"ThumbnailsLargerThanTheLargestScreenShowsFoldedIntoOne",
     [](const CheckFolder& f) {
         // All four exceed 423 x 324 and are expected in one warning; the message joins 185 to 187
         // into a range and names 200 apart.
         for (const int number : {185, 186, 187, 200})
             f.writeJpeg(thumbnail(number), solid({480, 360}, photoColour(number)));
     },
     {{Severity::Warning, "Ombre/Immagine 185.jpg and 3 more",
       "4 thumbnails are larger than even full screen on a 3840 x 2160 screen shows their album "
       "cells (423 x 324): reduced that much on screen, fine detail shows false stripes. "
       "vetrina-make writes thumbnails to fit 423 x 324, their album cells in full screen on a "
       "3840 x 2160 screen. They are those of photos 185 to 187 and 200."}}},
    {"PhotoOfHeicUnderAJpegName",
     [](const CheckFolder& f) {
         // The literal is split because a hexadecimal escape takes in every hex digit that
         // follows: joined, the f of the next word would become part of it. The 24 keeps the zero
         // bytes.
         f.write(photo(190), std::string("\0\0\0\x18"
                                         "ftypheic\0\0\0\0mif1heic",
                                         24));
     },
     {{Severity::Error, "Foto/Immagine 190.jpg", "Holds HEIC, a phone's picture format"}}},
    {"TwelveBitJpeg",
     [](const CheckFolder& f) { f.write(photo(191), twelveBitJpeg()); },
     {{Severity::Error, "Foto/Immagine 191.jpg",
       "a 12-bit JPEG, which the program cannot show: save it as an ordinary 8-bit JPEG"}}},
    {"TurnNoteInXmpOnly",
     [](const CheckFolder& f) {
         // The encoded photo gets no EXIF block from withOrientation, so the turn can be learned
         // only from the XMP text.
         f.write(photo(192), withXmpOrientation(encodeJpeg(solid(photoSize, photoColour(192))), 8));
     },
     {{Severity::Warning, "Foto/Immagine 192.jpg",
       "Carries a camera note (XMP orientation 8) asking to show it turned a quarter turn "
       "anticlockwise"}}},
};

INSTANTIATE_TEST_SUITE_P(Causes, BrokenFolderTest, testing::ValuesIn(kCauseCases),
                         [](const auto& info) { return std::string(info.param.name); });


// The photo's frame header made to declare another size, the data left as it was.
std::string declaringSize(std::string jpeg, int width, int height) {
    // Walks from segment to segment, starting behind the two-byte start marker. The condition
    // keeps i + 8, the last byte written below, inside the string.
    for (std::size_t i = 2; i + 9 < jpeg.size();) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        // The bytes pass through unsigned char first: a plain char may be signed, and a value from
        // 80 hexadecimal up would then turn negative and spoil the length.
        const std::size_t length = std::size_t(static_cast<unsigned char>(jpeg[i + 2])) << 8 |
                                   static_cast<unsigned char>(jpeg[i + 3]);
        // These markers begin the frame header of a baseline and of a progressive JPEG. Behind the
        // length and one byte of sample precision come the height and then the width.
        if (marker == 0xC0 || marker == 0xC2) {
            // High byte first: 65500 is FFDC hexadecimal, so FF is stored here and DC in the next
            // byte.
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
        // The length includes its own two bytes but not the marker's, so a segment of length 16
        // moves the position by 18.
        i += 2 + length;
    }
    // Marks the test as failed without ending it; the picture then goes back unchanged.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// Folders made on purpose to mislead: each failure named by its real cause, and the checker
// reads no more than the program does.
const BrokenCase kHostileCases[] = {
    {"BackgroundIsADevice",
     [](const CheckFolder& f) {
         f.remove("Immagini/Sfondo.bmp");
         // The device yields zeros without end, so the checker has to look at the kind of file
         // before reading: reading to the end would never finish.
         fs::create_symlink("/dev/zero", f.path("Immagini/Sfondo.bmp"));
     },
     {{Severity::Error, "Immagini/Sfondo.bmp", "Not an ordinary file"}}},
    {"BackgroundIsALinkLoop",
     [](const CheckFolder& f) {
         f.remove("Immagini/Sfondo.bmp");
         // A relative target is looked up in the folder of the link itself, so this link leads to
         // itself.
         fs::create_symlink("Sfondo.bmp", f.path("Immagini/Sfondo.bmp"));
     },
     {{Severity::Error, "Immagini/Sfondo.bmp", "A symbolic link to nothing, or a loop of links"}}},
    // Progressive: the decoder would hold every coefficient of 65500 x 65500 pixels, far more
    // than its memory, so the program refuses it at once.
    {"PhotoDeclaringAHugeSize",
     [](const CheckFolder& f) {
         JpegEncoding progressive;
         // Only the size in the header is false; the file itself stays that of a small picture of
         // 640 x 480.
         progressive.progressive = true;
         f.write("Foto/Immagine 185.jpg",
                 declaringSize(encodeJpeg(solid({640, 480}, photoColour(185)), progressive),
                               65500, 65500));
     },
     {{Severity::Error, "Foto/Immagine 185.jpg", "declares 65500 x 65500 pixels"}}},
    // Only what the program keeps of a line is measured: a line of megabytes is checked as
    // quickly as a short one.
    {"DescriptionLineOfMegabytes",
     [](const CheckFolder& f) {
         std::string line;
         // Stops at the first size of 8388608 bytes or more. With the 49 lines below the file
         // still has 50, so length is the only problem.
         while (line.size() < (std::size_t(8) << 20))
             line += "pane e vino ";
         f.write("Descrizioni.dat", line + "\r\n" + descriptionLines(49));
     },
     {{Severity::Warning, "Descrizioni.dat line 1", "is too long for its box"}}},
};

INSTANTIATE_TEST_SUITE_P(Hostile, BrokenFolderTest, testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder the checker may not read is said to be so, not every file in it missing. Root reads
// every folder whatever its permissions: nothing to show then.
TEST(UnreadableFolderTest, IsNamedOnceAsNoPermission) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder whatever its permissions";
    const CheckFolder folder;
    writeCompleteContent(folder);
    // The folder stays in place with all its photos, but without permissions its contents cannot
    // be reached.
    fs::permissions(folder.path("Foto"), fs::perms::none);
    const std::vector<Finding> findings = check::checkContentFolder(folder.folder());
    // Restored right after the check and before any assertion that can leave the test: a folder
    // that cannot be read could not be emptied and removed at the end.
    fs::permissions(folder.path("Foto"), fs::perms::owner_all);
    const std::vector<Finding> found = problems(findings);
    ASSERT_FALSE(found.empty());
    EXPECT_THAT(found.front().message, HasSubstr("No permission to read the folder of the photos"));
    // Not one finding may call a file missing, since the checker cannot know that.
    for (const Finding& finding : found)
        EXPECT_THAT(finding.message, Not(HasSubstr("Missing")));
}


// A sheet that cannot be written is said before anything else: no report first tells that the
// folder is in order.
TEST(SheetTest, IntoAMissingFolderSaysSoBeforeAnyReport) {
    const CheckFolder place;
    // Runs the built program through the shell, with its two outputs sent to separate files. The
    // folder "missing" is never made, so the sheet has nowhere to go.
    const std::string command = "QT_QPA_PLATFORM=offscreen \"" VETRINA_DEMO_FOLDER
                                "vetrina-check\" --sheet \"" +
                                place.path("missing/sheet.png") + "\" \"" VETRINA_DEMO_FOLDER
                                "\" >\"" + place.path("out") + "\" 2>\"" + place.path("err") +
                                "\"";
    const int status = std::system(command.c_str());
    // The value from std::system is a wait status and not the exit code, so it is unpacked first;
    // a program ended by a signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    const auto read = [&](const char* name) {
        std::ifstream file(place.path(name));
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    // An empty standard output shows that the failure came before the first line of the report.
    EXPECT_EQ(read("out"), "");
    EXPECT_THAT(read("err"), HasSubstr("Cannot write the contact sheet to " +
                                       place.path("missing/sheet.png") +
                                       ": No such file or directory"));
}

} // namespace
