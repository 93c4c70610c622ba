#include "app/album/FitRule.h"
#include "content/LargeBackground.h"
#include "platform/Files.h"
#include "tests/album/JpegTestFiles.h"
#include "tests/check/CheckFolder.h"
#include "tools/vetrina-check/ContentCheck.h"
#include "tools/vetrina-check/Report.h"
#include "tools/vetrina-make/Maker.h"
#include "tools/vetrina-make/Pictures.h"

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sndfile.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

// A JPEG of one colour written a row at a time, so that a picture of a hundred megapixels costs
// one row of memory and, flat, compresses to little.
std::string flatJpeg(QSize size, QRgb colour) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &memory, &length);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(size.width()) * 3);
    for (std::size_t x = 0; x < row.size(); x += 3) {
        row[x] = static_cast<unsigned char>(qRed(colour));
        row[x + 1] = static_cast<unsigned char>(qGreen(colour));
        row[x + 2] = static_cast<unsigned char>(qBlue(colour));
    }
    JSAMPROW rows[1] = {row.data()};
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(memory), length);
    jpeg_destroy_compress(&info);
    std::free(memory);
    return bytes;
}

std::string png(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "PNG"));
    return bytes.toStdString();
}

std::string flatPng(QSize size, QRgb colour) {
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(colour);
    return png(picture);
}

// A PNG that declares a size and holds no pixels: enough for a reader to tell its size.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    const auto big = [](std::uint32_t value) {
        return std::string{char(value >> 24), char(value >> 16 & 0xFF), char(value >> 8 & 0xFF),
                           char(value & 0xFF)};
    };
    const auto chunk = [&](const std::string& body) {
        std::uint32_t crc = 0xFFFFFFFF;
        for (const char c : body) {
            crc ^= static_cast<unsigned char>(c);
            for (int bit = 0; bit < 8; ++bit)
                crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
        }
        return big(std::uint32_t(body.size() - 4)) + body + big(~crc);
    };
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR" + big(width) + big(height) + std::string("\x08\x02\0\0\0", 5)) +
           chunk("IDAT") + chunk("IEND");
}

constexpr QRgb kColour = qRgb(180, 120, 60);

// JPEG photos a little larger than the zoom view, photo-01.jpg on.
void photos(const CheckFolder& source, int first, int last, const std::string& folder = "") {
    for (int i = first; i <= last; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo-%02d.jpg", i);
        source.write(folder + name, encodeJpeg(solid({660, 495}, kColour)));
    }
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

QImage picture(const std::string& path) {
    return QImage(QString::fromStdString(path));
}

struct HostileCase {
    const char* name;
    std::function<void(const CheckFolder&)> source;
    std::string sourceFolder; // below the temporary folder: where the photos lie
    std::string outputName;
    std::vector<std::string> errors; // a phrase of each, in order; none: the folder is made
    std::vector<std::string> warnings;
    std::function<void(const std::string& output)> verify;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileSourceTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileSourceTest, IsMadeOrEachProblemNamed) {
    const HostileCase& c = GetParam();
    const CheckFolder source;
    const CheckFolder place;
    c.source(source);
    make::MakeOptions options{source.path(c.sourceFolder), place.path(c.outputName),
                              VETRINA_STAGE_FOLDER};
    const make::MakeResult result = make::makePresentation(options);
    SCOPED_TRACE("errors:\n" + joined(result.errors) + "warnings:\n" + joined(result.warnings));
    ASSERT_EQ(result.errors.size(), c.errors.size());
    for (std::size_t i = 0; i < c.errors.size(); ++i)
        EXPECT_THAT(result.errors[i], HasSubstr(c.errors[i]));
    for (const std::string& phrase : c.warnings)
        EXPECT_THAT(joined(result.warnings), HasSubstr(phrase));
    std::error_code error;
    if (!c.errors.empty()) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(options.output, error)));
        return;
    }
    // The checker takes the folder by the same bytes, and finds it usable (the warnings are of
    // photos without captions).
    const std::string output = options.output + "/";
    const std::vector<check::Finding> findings = check::checkContentFolder(output);
    std::ostringstream report;
    check::printReport(report, output, findings);
    EXPECT_LT(check::exitCode(findings), 2) << report.str();
    if (c.verify)
        c.verify(output);
}

const HostileCase kHostileCases[] = {
    {"Jpeg48Megapixels",
     [](const CheckFolder& s) {
         photos(s, 1, 49);
         s.write("photo-50.jpg", flatJpeg({8064, 6048}, kColour));
     },
     "",
     "show",
     {},
     {},
     [](const std::string& out) {
         EXPECT_EQ(picture(out + "Foto/Immagine 234.jpg").size(), QSize(1978, 1484));
     }},
    // Read at a quarter of its size; at full size it would take 400 MB.
    {"Jpeg100Megapixels",
     [](const CheckFolder& s) {
         photos(s, 1, 49);
         s.write("photo-50.jpg", flatJpeg({11600, 8700}, kColour));
     },
     "",
     "show",
     {},
     {},
     [](const std::string& out) {
         const QImage made = picture(out + "Foto/Immagine 234.jpg");
         EXPECT_EQ(made.size(), QSize(1978, 1484));
         EXPECT_TRUE(closeColours(made.pixel(900, 700), kColour, 10));
     }},
    // 144 MB at four bytes a pixel: more than the toolkit's own allocation limit.
    {"Panorama12000x3000Png",
     [](const CheckFolder& s) {
         photos(s, 1, 49);
         s.write("photo-50.png", flatPng({12000, 3000}, kColour));
     },
     "",
     "show",
     {},
     {},
     [](const std::string& out) {
         EXPECT_EQ(picture(out + "Foto/Immagine 234.jpg").size(), QSize(1978, 495));
     }},
    {"PngDeclaringMoreThanTheLimit",
     [](const CheckFolder& s) {
         photos(s, 1, 49);
         s.write("photo-50.png", pngHeaderOnly(20000, 20000));
     },
     "",
     "show",
     {"photo-50.png cannot be read: it is 20000 x 20000 pixels (400 megapixels), more than the "
      "120 megapixels"},
     {},
     {}},
    {"SymbolicLinkLoop",
     [](const CheckFolder& s) {
         photos(s, 1, 50);
         fs::create_symlink("loop-b.jpg", s.path("loop-a.jpg"));
         fs::create_symlink("loop-a.jpg", s.path("loop-b.jpg"));
     },
     "",
     "show",
     {"loop-a.jpg is a loop of symbolic links", "loop-b.jpg is a loop of symbolic links"},
     {},
     {}},
    {"DanglingLink",
     [](const CheckFolder& s) {
         photos(s, 1, 50);
         fs::create_symlink("gone.jpg", s.path("photo-51.jpg"));
     },
     "",
     "show",
     {"photo-51.jpg is a symbolic link to nothing (its target gone.jpg is not there)"},
     {},
     {}},
    // Names in Latin-1, as an older camera card or a copy from another system gives them: the
    // source, a photo and the output all taken by their bytes.
    {"Latin1Names",
     [](const CheckFolder& s) {
         photos(s, 1, 49, "Citt\xE0/");
         s.write("Citt\xE0/Citt\xE0 50.jpg", encodeJpeg(solid({660, 495}, kColour)));
     },
     "Citt\xE0",
     "show-Citt\xE0",
     {},
     {},
     [](const std::string& out) { EXPECT_TRUE(fs::is_regular_file(out + "Foto/Immagine 234.jpg")); }},
    // The larger background: the whole largest screen, the design's place at its centre the
    // same picture as the window's bitmap, the picture continuing around it.
    {"BackgroundWithItsLargerVariant",
     [](const CheckFolder& s) {
         photos(s, 1, 50);
         QImage background(2400, 1200, QImage::Format_RGB888);
         for (int y = 0; y < background.height(); ++y)
             for (int x = 0; x < background.width(); ++x)
                 background.setPixelColor(x, y, QColor(x * 255 / 2400, y * 255 / 1200, 90));
         s.write("background.png", png(background));
     },
     "",
     "show",
     {},
     {},
     [](const std::string& out) {
         const QImage bitmap = picture(out + "Immagini/Sfondo.bmp");
         const QImage large = picture(out + "Immagini/Sfondo-grande.jpg");
         ASSERT_EQ(large.size(), QSize(3840, 2160));
         // Where the program draws the design in it.
         const content::DesignPlace place = content::designPlaceIn(3840, 2160);
         const double scale = place.width / bitmap.width();
         for (const QPoint at : {QPoint(10, 10), QPoint(512, 350), QPoint(1000, 690)}) {
             const QPoint there(int(place.left + (at.x() + 0.5) * scale),
                                int(place.top + (at.y() + 0.5) * scale));
             EXPECT_TRUE(closeColours(large.pixel(there), bitmap.pixel(at), 6))
                 << at.x() << "," << at.y();
         }
         // Beyond the design's place the picture goes on: darker red to the left, more to the
         // right.
         EXPECT_LT(qRed(large.pixel(5, 1080)), qRed(bitmap.pixel(0, 350)));
         EXPECT_GT(qRed(large.pixel(3834, 1080)), qRed(bitmap.pixel(1023, 350)));
     }},
    // Typographic quotes, emoji and the invisible selector after a heart: UTF-8 descriptions
    // hold them all, nothing to report.
    {"CaptionsWithQuotesEmojiAndSelectors",
     [](const CheckFolder& s) {
         photos(s, 1, 50);
         s.write("captions.txt", "photo-01: \u201CPane\u201D appena sfornato \u2615\n"
                                 "photo-02: Con amore \u2764\uFE0F\n");
     },
     "",
     "show",
     {},
     {},
     [](const std::string& out) {
         std::ifstream file(out + "Album.txt");
         const std::string album((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
         EXPECT_THAT(album, HasSubstr("descriptions: utf-8"));
     }},
    {"TwoSoundsForOneRole",
     [](const CheckFolder& s) {
         photos(s, 1, 50);
         s.writeTone("music.flac", Tone{SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2,
                                        std::chrono::milliseconds(300)});
         s.writeTone("music.wav", Tone{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2,
                                       std::chrono::milliseconds(300)});
     },
     "",
     "show",
     {},
     {"music.wav is not used: music.flac is the music"},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Sources, HostileSourceTest, testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Asked for Windows-1252, every character it cannot hold is named in the one run, an invisible
// one by its name.
TEST(OneRunTest, EveryCharacterWithoutAWindows1252FormIsNamed) {
    const CheckFolder source;
    const CheckFolder place;
    photos(source, 1, 50);
    source.write("captions.txt", "photo-01: Caff\u00E8 \u2615\nphoto-02: Con amore \u2764\uFE0F\n");
    make::MakeOptions options{source.folder(), place.path("show"), VETRINA_STAGE_FOLDER};
    options.replaceCharacters = true;
    const std::string errors = joined(make::makePresentation(options).errors);
    EXPECT_THAT(errors, HasSubstr("holds U+2615"));
    EXPECT_THAT(errors, HasSubstr("holds U+2764 \"\u2764\", U+FE0F VARIATION SELECTOR-16 "
                                  "(invisible) (character 12)"));
}

// One run names every problem of the source, and writes nothing.
TEST(OneRunTest, EveryProblemOfTheSourceIsNamedAtOnce) {
    const CheckFolder source;
    const CheckFolder place;
    photos(source, 1, 47);
    source.write("broken.jpg", "not a picture at all");
    source.write("huge.png", pngHeaderOnly(30000, 30000));
    fs::create_symlink("loop-b.jpg", source.path("loop-a.jpg"));
    fs::create_symlink("loop-a.jpg", source.path("loop-b.jpg"));
    source.write("captions.txt", "photo-01.jpg: Pane\nphoto-99.jpg: not there\n");
    source.writeTone("hover.flac", Tone{SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1,
                                        std::chrono::milliseconds(50)});
    source.writeTone("hover.wav", Tone{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1,
                                       std::chrono::milliseconds(50)});
    make::MakeOptions options{source.folder(), place.path("show"), VETRINA_STAGE_FOLDER};
    const make::MakeResult result = make::makePresentation(options);
    const std::string errors = joined(result.errors);
    const std::string warnings = joined(result.warnings);
    EXPECT_THAT(errors, HasSubstr("loop-a.jpg is a loop of symbolic links"));
    EXPECT_THAT(errors, HasSubstr("broken.jpg cannot be read: not a picture"));
    EXPECT_THAT(errors, HasSubstr("huge.png cannot be read: it is 30000 x 30000 pixels"));
    EXPECT_THAT(warnings, HasSubstr("no photo \"photo-99.jpg\" in the folder"));
    EXPECT_THAT(warnings, HasSubstr("hover.wav is not used: hover.flac is the hover cue"));
    EXPECT_FALSE(fs::exists(options.output));
    EXPECT_FALSE(fs::exists(options.output + ".partial"));
}

// The sizes made for photos of the usual proportions, judged by the program's own fit rule: a
// photo within a pixel of the view's proportions fills the view, in the window and in full
// screen on the largest screen; any other is drawn whole, as the fit rule draws the photo itself.
struct FitCase {
    QSize photo;
    bool fills; // within a pixel of the view's proportions
};

class MadeSizeTest : public testing::TestWithParam<FitCase> {};

TEST_P(MadeSizeTest, FillsTheViewOrDrawsThePhotoWhole) {
    const FitCase c = GetParam();
    const QSize view(content::kZoomView.width, content::kZoomView.height);
    const QSize made = make::madeSize(c.photo, make::kPhotoBox, content::kZoomView);
    EXPECT_LE(made.width(), make::kPhotoBox.width());
    EXPECT_LE(made.height(), make::kPhotoBox.height());
    if (c.fills) {
        EXPECT_EQ(fitPicture(made, view).drawn, QRect(QPoint(0, 0), view)) << made.width() << "x"
                                                                           << made.height();
        EXPECT_EQ(fitPicture(made, make::kPhotoBox).drawn.size(), make::kPhotoBox);
    } else {
        EXPECT_EQ(fitPicture(made, view).drawn.size(), fitPicture(c.photo, view).drawn.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Proportions, MadeSizeTest,
                         testing::Values(FitCase{{4032, 3024}, true}, FitCase{{4000, 3000}, true},
                                         FitCase{{1600, 1200}, true}, FitCase{{6000, 4000}, false},
                                         FitCase{{1920, 1080}, false},
                                         FitCase{{3024, 4032}, false},
                                         FitCase{{12000, 3000}, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.photo.width()) + "x" +
                                    std::to_string(info.param.photo.height());
                         });

// A run stopped between setting the former output aside and putting the new one in place leaves
// the former beside the place: the next run takes it back before anything else, and a run with
// an exchange of names leaves no former at all.
TEST(ReplaceTest, TheOutputIsNeverLeftMissing) {
    const CheckFolder source;
    const CheckFolder place;
    photos(source, 1, 50);
    make::MakeOptions options{source.folder(), place.path("show"), VETRINA_STAGE_FOLDER};
    ASSERT_EQ(joined(make::makePresentation(options).errors), "");
    fs::rename(options.output, options.output + ".former");
    // Killed between the two names: the next run's refusal still finds the output in place.
    source.write("broken.jpg", "not a picture");
    EXPECT_NE(joined(make::makePresentation(options).errors), "");
    EXPECT_TRUE(fs::is_regular_file(options.output + "/Descrizioni.dat"));
    EXPECT_FALSE(fs::exists(options.output + ".former"));
    source.remove("broken.jpg");
    ASSERT_EQ(joined(make::makePresentation(options).errors), "");
    EXPECT_TRUE(fs::is_regular_file(options.output + "/Descrizioni.dat"));
    EXPECT_FALSE(fs::exists(options.output + ".former"));
    EXPECT_FALSE(fs::exists(options.output + ".partial"));
}

TEST(ReplaceTest, ExchangeSwapsTwoFoldersOrSaysItCannot) {
    const CheckFolder place;
    place.write("a/one", "1");
    place.write("b/two", "2");
    if (!platform::exchangeNames(place.path("a"), place.path("b")))
        GTEST_SKIP() << "this file system has no exchange of names: " << std::strerror(errno);
    EXPECT_TRUE(fs::exists(place.path("a/two")));
    EXPECT_TRUE(fs::exists(place.path("b/one")));
}

// A full disk said in words: the maker run in a mount namespace of its own over a small memory
// file system. Needs the right to mount, which a root shell in a container usually has.
TEST(FullDiskTest, IsSaidInWords) {
    if (geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "mounting a small file system needs root and unshare";
    const CheckFolder source;
    const CheckFolder place;
    for (int i = 1; i <= 50; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo-%02d.png", i);
        // Noise compresses badly: 50 photos of some 2 MB each fill the 3 MB file system.
        QImage noise(1200, 900, QImage::Format_RGB888);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width() * 3; ++x)
                noise.scanLine(y)[x] = uchar((x * 7919 + y * 104729 + i * 31) * 2654435761u >> 24);
        source.write(name, png(noise));
        if (i > 3) { // the rest the same picture: the test stays quick
            fs::remove(source.path(name));
            fs::copy_file(source.path("photo-01.png"), source.path(name));
        }
    }
    const std::string mount = place.path("small");
    fs::create_directories(mount);
    const std::string log = place.path("log");
    const std::string command = "unshare -m sh -c 'mount -t tmpfs -o size=3m tmpfs \"" + mount +
                                "\" && exec \"" VETRINA_STAGE_FOLDER "vetrina-make\" \"" +
                                source.folder() + "\" \"" + mount + "/show\"' >\"" + log +
                                "\" 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream file(log);
    const std::string said((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(status, 0) << said;
    EXPECT_THAT(said, HasSubstr("The disk is full: " + mount + "/show.partial/")) << said;
}

} // namespace
