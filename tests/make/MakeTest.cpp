/*
 * Runs the maker on folders of generated photos, captions and sounds, and examines the folder it
 * writes. Helpers encode pictures in several formats and read files back as bytes. Each entry of a
 * table fills a source folder, may change the options and states the expected errors, warnings and
 * checker verdict; one parameterized test runs them all. Two tests after it cover repeated runs
 * over the same output and output places that are refused. Source and output lie in separate
 * temporary folders, except where the refusal itself is tested.
 */
#include "tests/album/JpegTestFiles.h"
#include "tests/check/CheckFolder.h"
#include "content/AlbumFile.h"
#include "tools/vetrina-check/ContentCheck.h"
#include "tools/vetrina-check/Report.h"
#include "tools/vetrina-make/Maker.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <map>
#include <sndfile.h>
#include <sstream>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

std::string jpeg(QSize size, QRgb colour) {
    return encodeJpeg(solid(size, colour));
}

// The picture in a format of the toolkit's writers: "PNG", "TIFF", "WEBP".
std::string encoded(QSize size, QRgb colour, const char* format) {
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes into bytes, so bytes has to outlive it and holds the whole file once save
    // returns.
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format, 100)) << format;
    return bytes.toStdString();
}

// A HEIC file of one colour, or nothing when libheif has no encoder here.
std::optional<std::string> heic(QSize size, QRgb colour) {
    // The libheif objects are freed by hand. The context holds the encoded picture, so it goes
    // last, after the file has been written from it.
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code !=
        heif_error_Ok) {
        // No encoder was handed out, so the context is all there is to free.
        heif_context_free(context);
        return std::nullopt;
    }
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_image* image = nullptr;
    heif_image_create(size.width(), size.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &image);
    heif_image_add_plane(image, heif_channel_interleaved, size.width(), size.height(), 8);
    // A row may be longer than width * 3 bytes because of padding, so rows are found by the stride
    // that libheif reports.
    int stride = 0;
    uint8_t* pixels = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            uint8_t* p = pixels + y * stride + x * 3;
            p[0] = uint8_t(qRed(colour));
            p[1] = uint8_t(qGreen(colour));
            p[2] = uint8_t(qBlue(colour));
        }
    heif_context_encode_image(context, image, encoder, nullptr, nullptr);
    // The encoded picture belongs to the context by now, so neither the encoder nor the raw image
    // is needed for writing.
    heif_encoder_release(encoder);
    heif_image_release(image);
    struct Collected {
        std::string bytes;
    } collected;
    heif_writer writer{};
    writer.writer_api_version = 1;
    // A C callback cannot capture, so the target string comes in through the user pointer.
    // Appending makes it work whether the data arrives in one piece or several.
    writer.write = [](heif_context*, const void* data, size_t size, void* user) {
        static_cast<Collected*>(user)->bytes.append(static_cast<const char*>(data), size);
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    };
    heif_context_write(context, &writer, &collected);
    heif_context_free(context);
    return collected.bytes;
}

// Photos take these in turn by number modulo 5: photo-01 has index 1, photo-05 index 0. Neighbours
// therefore differ in colour.
constexpr QRgb kColours[] = {qRgb(200, 40, 40), qRgb(40, 160, 60), qRgb(40, 60, 200),
                             qRgb(220, 200, 40), qRgb(140, 40, 160)};

// JPEG photos a little larger than the zoom view, named photo-01.jpg... with a caption line each,
// from first to last.
void photos(const CheckFolder& source, int first, int last, bool captions = true) {
    std::string lines;
    for (int i = first; i <= last; ++i) {
        char name[32];
        // Two digits at least: 7 gives photo-07.jpg and 120 gives photo-120.jpg.
        std::snprintf(name, sizeof name, "photo-%02d.jpg", i);
        source.write(name, jpeg({660, 495}, kColours[i % 5]));
        lines += std::string(name) + ": Foto numero " + std::to_string(i) + "\n";
    }
    if (captions)
        source.write("captions.txt", lines);
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison of its content.
std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> contents(const std::string& folder) {
    // Keyed by relative path and sorted, so two snapshots compare equal whatever order the
    // directory is walked in.
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            all[fs::relative(entry.path(), folder).string()] = readBytes(entry.path().string());
    return all;
}

// The line at an index counted from 0, without its CR LF. The line must exist, since a failed
// search is not noticed. In "a\r\nb\r\n" index 1 finds the break at 1, starts at 3 and ends at the
// break at 4, giving "b".
std::string lineOf(const std::string& descriptions, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i)
        start = descriptions.find("\r\n", start) + 2;
    return descriptions.substr(start, descriptions.find("\r\n", start) - start);
}

// An empty list gives an empty string, so comparing with "" asserts that there are no errors and
// prints them when there are.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// One run of the maker. When errors are expected the test ends once it has seen that no output
// exists, so checkerExit and verify count only for cases without errors.
struct MakeCase {
    const char* name;
    std::function<void(const CheckFolder&)> source;
    // May be empty, which leaves the defaults.
    std::function<void(make::MakeOptions&)> options; // changes to the default options
    // The number must match too: an error not listed here fails the case.
    std::vector<std::string> errors;                 // a phrase of each, in order
    // Looked for anywhere in the joined warnings; further warnings do not fail the case.
    std::vector<std::string> warnings;               // a phrase each of some
    int checkerExit = 0; // the checker's verdict on the output, when made
    std::function<void(const std::string& output)> verify; // more about the output
};

// GoogleTest finds this by argument lookup and prints the name; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const MakeCase& c, std::ostream* os) {
    *os << c.name;
}

class MakeTest : public testing::TestWithParam<MakeCase> {};

TEST_P(MakeTest, MakesAFolderTheCheckerFindsAsExpected) {
    const MakeCase& c = GetParam();
    const CheckFolder source;
    const CheckFolder place;
    c.source(source);
    // Taken after the case has filled the folder and before the maker runs, so the later
    // comparison shows whatever the maker itself changed.
    const std::map<std::string, std::string> sourceBefore = contents(source.folder());
    make::MakeOptions options{source.folder(), place.path("show"), VETRINA_STAGE_FOLDER};
    if (c.options)
        c.options(options);

    const make::MakeResult result = make::makePresentation(options);
    SCOPED_TRACE("errors:\n" + joined(result.errors) + "warnings:\n" + joined(result.warnings));
    // Must stop the test on a mismatch, because the loop below indexes the result by the number of
    // expected errors.
    ASSERT_EQ(result.errors.size(), c.errors.size());
    for (std::size_t i = 0; i < c.errors.size(); ++i)
        EXPECT_THAT(result.errors[i], HasSubstr(c.errors[i]));
    for (const std::string& phrase : c.warnings)
        EXPECT_THAT(joined(result.warnings), HasSubstr(phrase));
    EXPECT_EQ(contents(source.folder()), sourceBefore) << "the source folder was changed";
    if (!c.errors.empty()) {
        EXPECT_FALSE(fs::exists(options.output)) << "a folder was made despite the errors";
        return;
    }
    // The slash is needed: the verify functions append relative names directly to this string.
    const std::string output = options.output + "/";
    const std::vector<check::Finding> findings = check::checkContentFolder(output);
    std::ostringstream report;
    check::printReport(report, output, findings);
    EXPECT_EQ(check::exitCode(findings), c.checkerExit) << report.str();
    EXPECT_TRUE(fs::is_regular_file(output + "vetrina"));
    if (c.verify)
        c.verify(output);
}

// An unreadable or missing file gives a null image, which callers notice by isNull or by a wrong
// size.
QImage picture(const std::string& output, const std::string& relative) {
    return QImage(QString::fromStdString(output + relative));
}

// Checks the large picture and the small one of the same number. The centre pixel is compared with
// a tolerance of 12 because JPEG does not keep colours exactly. The ASSERT leaves only this
// helper, so the calling test goes on to its next picture.
void expectColour(const std::string& output, int number, QRgb colour) {
    for (const char* folder : {"Foto/Immagine ", "Ombre/Immagine "}) {
        const QImage shown = picture(output, folder + std::to_string(number) + ".jpg");
        ASSERT_FALSE(shown.isNull()) << folder << number;
        EXPECT_TRUE(closeColours(shown.pixel(shown.width() / 2, shown.height() / 2), colour, 12))
            << folder << number;
    }
}

// Output pictures are numbered from 185, so the nth photo is "Immagine" 184 + n: the first is 185
// and the 50th is 234.
const MakeCase kCases[] = {
    {"EveryPictureFormat",
     [](const CheckFolder& s) {
         // Leaves five places for the files below. Their names a to e sort before photo-06, so
         // they become 185 to 189, and 45 + 5 makes 50 photos.
         photos(s, 6, 50, false);
         s.write("a.png", encoded({700, 500}, kColours[0], "PNG"));
         s.write("b.tiff", encoded({700, 500}, kColours[1], "TIFF"));
         s.write("c.webp", encoded({700, 500}, kColours[2], "WEBP"));
         s.write("d.jpg", jpeg({700, 500}, kColours[3]));
         // value() throws when there is no HEVC encoder, so this case needs one to pass.
         s.write("e.heic", heic({704, 512}, kColours[4]).value());
         // Exactly twice the 1024 x 700 expected in the output.
         s.write("background.png", encoded({2048, 1400}, qRgb(10, 80, 120), "PNG"));
     },
     {},
     {},
     {"No music"},
     1, // no captions: empty descriptions
     [](const std::string& out) {
         for (int i = 0; i < 5; ++i)
             expectColour(out, 185 + i, kColours[i]);
         const QImage background = picture(out, "Immagini/Sfondo.bmp");
         EXPECT_EQ(background.size(), QSize(1024, 700));
         EXPECT_EQ(background.depth(), 32); // read as RGB32 from the 24-bit file
         // Bytes 28 and 29 of a BMP file hold the bits per pixel, low byte first: 0x18 is 24. The
         // length is given because the second byte is zero and would otherwise end the string.
         EXPECT_EQ(readBytes(out + "Immagini/Sfondo.bmp").substr(28, 2), std::string("\x18\0", 2));
     }},
    {"TurnNoteAndSizes",
     [](const CheckFolder& s) {
         photos(s, 4, 50);
         // Orientation 6 means the picture is to be shown after a quarter turn, so 800 x 600 has
         // to come out as 600 x 800.
         s.write("photo-01.jpg", withOrientation(jpeg({800, 600}, kColours[0]), 6));
         s.write("photo-02.jpg", jpeg({3000, 4000}, kColours[1]));
         s.write("photo-03.jpg", jpeg({4000, 2000}, kColours[2]));
         // The lines that photos() wrote for 4 to 50 are read back and put after three new ones.
         // The argument is complete before write is called, so the old text is still there to
         // read.
         s.write("captions.txt", "photo-01: uno\nphoto-02: due\nphoto-03: tre\n" +
                                     readBytes(s.path("captions.txt")));
     },
     {},
     {},
     {},
     0,
     [](const std::string& out) {
         // Turned, but not enlarged: it already fits the limits that shrink the next two.
         EXPECT_EQ(picture(out, "Foto/Immagine 185.jpg").size(), QSize(600, 800));
         // Sized for full screen on the largest screen: the zoom view and the cell at 3.0857.
         EXPECT_EQ(picture(out, "Foto/Immagine 186.jpg").size(), QSize(1113, 1484));
         // Upright photos are bound by the height: 3000 x 4000 at 324 high is 243 wide, as it is
         // 1113 wide at 1484.
         EXPECT_EQ(picture(out, "Ombre/Immagine 186.jpg").size(), QSize(243, 324));
         EXPECT_EQ(picture(out, "Foto/Immagine 187.jpg").size(), QSize(1978, 989));
         // Wide photos are bound by the width: half of 423 is 211.5, rounded up to 212.
         EXPECT_EQ(picture(out, "Ombre/Immagine 187.jpg").size(), QSize(423, 212));
     }},
    {"CaptionsInPolishGreekAndEmojiWrittenAsUtf8",
     [](const CheckFolder& s) {
         photos(s, 1, 50);
         // Replaces the first three generated lines and keeps the rest from photo-04 on, so each
         // photo still has exactly one caption and the checker has nothing to report.
         s.write("captions.txt", "photo-01.jpg: Vista da Łódź & dintorni\n"
                                 "photo-02.jpg: Καλημέρα από την Αθήνα\n"
                                 "photo-03.jpg: Colazione ☕ in terrazza 🍇\n" +
                                     readBytes(s.path("captions.txt")).substr(
                                         readBytes(s.path("captions.txt")).find("photo-04")));
     },
     {},
     {},
     {},
     0,
     [](const std::string& out) {
         const std::string lines = readBytes(out + "Descrizioni.dat");
         // The ampersand is doubled in UTF-8 descriptions as well, not only in Windows-1252.
         EXPECT_EQ(lineOf(lines, 0), "Vista da Łódź && dintorni");
         EXPECT_EQ(lineOf(lines, 1), "Καλημέρα από την Αθήνα");
         EXPECT_EQ(lineOf(lines, 2), "Colazione ☕ in terrazza 🍇");
         EXPECT_EQ(lineOf(lines, 3), "Foto numero 4");
         EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 50);
         // The encoding is told by Album.txt, not by a byte order mark.
         EXPECT_FALSE(lines.starts_with("\xEF\xBB\xBF"));
         const std::string album = readBytes(out + "Album.txt");
         EXPECT_THAT(album, HasSubstr("descriptions: utf-8\n"));
         // Fifty photos is the count that goes without a "photos:" line; the albums of other sizes
         // below have one.
         EXPECT_THAT(album, testing::Not(HasSubstr("photos:")));
     }},
    {"CaptionsThatFitWindows1252StayWindows1252",
     [](const CheckFolder& s) {
         photos(s, 1, 50);
         const std::string lines = readBytes(s.path("captions.txt"));
         // The search drops the generated line of photo-01, which the new one replaces.
         s.write("captions.txt",
                 "photo-01.jpg: Città – “€ 5”\n" + lines.substr(lines.find("photo-02")));
     },
     {},
     {},
     {},
     0,
     [](const std::string& out) {
         // All of these characters have a byte in the code page: E0 is à, 96 the dash, 93 and 94
         // the quotes, 80 the euro sign.
         EXPECT_EQ(lineOf(readBytes(out + "Descrizioni.dat"), 0), "Citt\xE0 \x96 \x93\x80 5\x94");
         // Windows-1252 text and 50 photos need no settings, so the file is not written at all.
         EXPECT_FALSE(fs::exists(out + "Album.txt"));
     }},
    {"EmojiWithoutStandInWhenWindows1252IsAsked",
     [](const CheckFolder& s) {
         photos(s, 1, 50);
         s.write("captions.txt", "photo-02.jpg: Vista da Łódź ☕\n" + readBytes(s.path("captions.txt")));
     },
     [](make::MakeOptions& o) { o.replaceCharacters = true; },
     {// the photo listed again on line 3
      "captions.txt line 3: \"photo-02.jpg\" is listed twice",
      "photo-02.jpg (captions.txt line 1, character 15) holds U+2615"},
     {},
     0,
     {}},
    {"CaptionsReplacedOnRequest",
     [](const CheckFolder& s) {
         photos(s, 1, 50, false);
         // The only caption of 50 photos: the others get empty descriptions, hence the warning and
         // the checker's exit code of 1.
         s.write("captions.txt", "photo-02: Vista da Łódź → Kraków & dintorni\n");
     },
     [](make::MakeOptions& o) { o.replaceCharacters = true; },
     {},
     {"captions.txt does not list photo-01.jpg, photo-03.jpg"},
     1,
     [](const std::string& out) {
         const std::string lines = readBytes(out + "Descrizioni.dat");
         // Ł, ź and the arrow are replaced, while ó keeps its own byte F3. The literal is split
         // because the d after it would be read as part of the hex escape.
         EXPECT_EQ(lineOf(lines, 0), "Vista da L\xF3"
                                     "dz -> Krak\xF3w && dintorni");
         // Photos without a caption still take a line, as a description belongs to a photo by its
         // position.
         EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 50);
         EXPECT_EQ(std::count(lines.begin(), lines.end(), '\r'), 50);
     }},
    {"CaptionFileBesideEachPhoto",
     [](const CheckFolder& s) {
         photos(s, 1, 50, false);
         for (int i = 1; i <= 50; ++i) {
             char name[32];
             std::snprintf(name, sizeof name, "photo-%02d.txt", i);
             // Has a line break inside and one at the end: the first has to become a single space
             // and the last has to vanish, since a description is one line.
             s.write(name, "Città n. " + std::to_string(i) + "\r\nsu due righe\n");
         }
     },
     {},
     {},
     {},
     0,
     [](const std::string& out) {
         // Index 9 is the tenth photo.
         EXPECT_EQ(lineOf(readBytes(out + "Descrizioni.dat"), 9), "Citt\xE0 n. 10 su due righe");
     }},
    {"AlbumOf1Photos",
     [](const CheckFolder& s) { photos(s, 1, 1); },
     {},
     {},
     {},
     0,
     [](const std::string& out) {
         EXPECT_TRUE(fs::exists(out + "Foto/Immagine 185.jpg"));
         EXPECT_TRUE(fs::exists(out + "Ombre/Immagine 185.jpg"));
         EXPECT_FALSE(fs::exists(out + "Foto/Immagine 186.jpg"));
         const std::string lines = readBytes(out + "Descrizioni.dat");
         EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1);
         EXPECT_EQ(lineOf(lines, 0), "Foto numero 1");
         // The line breaks on both sides make this match the whole line: "photos: 1" alone would
         // also be found in "photos: 12".
         EXPECT_THAT(readBytes(out + "Album.txt"), HasSubstr("\nphotos: 1\n"));
         // Read back with the settings reader from content, so that writer and reader are shown to
         // agree on the format.
         const auto album = content::readAlbumSettings(out);
         EXPECT_EQ(album.photos, 1);
         EXPECT_TRUE(album.problems.empty());
     }},
    {"AlbumOf37Photos",
     [](const CheckFolder& s) { photos(s, 1, 37); },
     {},
     {},
     {},
     0,
     [](const std::string& out) {
         // 184 + 37 = 221 is the last picture, and 222 must not exist.
         EXPECT_TRUE(fs::exists(out + "Foto/Immagine 221.jpg"));
         EXPECT_TRUE(fs::exists(out + "Ombre/Immagine 221.jpg"));
         EXPECT_FALSE(fs::exists(out + "Foto/Immagine 222.jpg"));
         const std::string lines = readBytes(out + "Descrizioni.dat");
         EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 37);
         EXPECT_EQ(lineOf(lines, 36), "Foto numero 37");
         EXPECT_THAT(readBytes(out + "Album.txt"), HasSubstr("\nphotos: 37\n"));
         const auto album = content::readAlbumSettings(out);
         EXPECT_EQ(album.photos, 37);
         EXPECT_TRUE(album.problems.empty());
     }},
    {"AlbumOf51Photos",
     [](const CheckFolder& s) { photos(s, 1, 51); },
     {},
     {},
     {},
     0,
     [](const std::string& out) {
         // One more than 50, taken whole: without firstPhotosOnly nothing is cut off, and the last
         // is 184 + 51 = 235.
         EXPECT_TRUE(fs::exists(out + "Foto/Immagine 235.jpg"));
         EXPECT_TRUE(fs::exists(out + "Ombre/Immagine 235.jpg"));
         EXPECT_FALSE(fs::exists(out + "Foto/Immagine 236.jpg"));
         const std::string lines = readBytes(out + "Descrizioni.dat");
         EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 51);
         EXPECT_EQ(lineOf(lines, 50), "Foto numero 51");
         EXPECT_THAT(readBytes(out + "Album.txt"), HasSubstr("\nphotos: 51\n"));
         const auto album = content::readAlbumSettings(out);
         EXPECT_EQ(album.photos, 51);
         EXPECT_TRUE(album.problems.empty());
     }},
    {"AlbumOf120Photos",
     [](const CheckFolder& s) { photos(s, 1, 120); },
     {},
     {},
     {},
     0,
     [](const std::string& out) {
         EXPECT_TRUE(fs::exists(out + "Foto/Immagine 304.jpg"));
         EXPECT_TRUE(fs::exists(out + "Ombre/Immagine 304.jpg"));
         EXPECT_FALSE(fs::exists(out + "Foto/Immagine 305.jpg"));
         const std::string lines = readBytes(out + "Descrizioni.dat");
         EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 120);
         // Photo 120 has to come last, though in plain text order photo-120.jpg would stand before
         // photo-13.jpg.
         EXPECT_EQ(lineOf(lines, 119), "Foto numero 120");
         EXPECT_THAT(readBytes(out + "Album.txt"), HasSubstr("\nphotos: 120\n"));
         const auto album = content::readAlbumSettings(out);
         EXPECT_EQ(album.photos, 120);
         EXPECT_TRUE(album.problems.empty());
     }},
    {"MoreThanTheAlbumHolds",
     [](const CheckFolder& s) { photos(s, 1, 1000, false); },
     {},
     {"1000 photos: the album holds 999 at most"},
     {},
     0,
     {}},
    {"MoreThanFiftyPhotosTakingTheFirst",
     [](const CheckFolder& s) { photos(s, 1, 51); },
     [](make::MakeOptions& o) { o.firstPhotosOnly = true; },
     {},
     {"only the first 50 are taken, up to photo-50.jpg"},
     0,
     [](const std::string& out) { EXPECT_FALSE(fs::exists(out + "Album.txt")); }},
    {"SoundsOfAnyFormat",
     [](const CheckFolder& s) {
         photos(s, 1, 50);
         // Each sound starts in a format other than the one expected in the output, so a file
         // merely copied under the new name would fail.
         s.writeTone("music.mp3", Tone{kMp3, 44100, 2, std::chrono::milliseconds(1500)});
         s.writeTone("click.flac", Tone{SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 1,
                                        std::chrono::milliseconds(120)});
         s.writeTone("hover.flac", Tone{SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1,
                                        std::chrono::milliseconds(50)});
     },
     {},
     {},
     {},
     0,
     [](const std::string& out) {
         const auto format = [&](const char* relative) {
             // libsndfile wants the format field zero before it opens a file for reading.
             SF_INFO info{};
             SNDFILE* file = sf_open((out + relative).c_str(), SFM_READ, &info);
             // An ASSERT would not compile here, as it returns without a value and this lambda
             // returns one.
             EXPECT_NE(file, nullptr) << relative;
             sf_close(file);
             // The mask leaves the container type and drops the sample encoding, which is not
             // checked.
             return info.format & SF_FORMAT_TYPEMASK;
         };
         EXPECT_EQ(format("Suoni/Sfondo.wav"), SF_FORMAT_WAV);
         EXPECT_EQ(format("Suoni/Mouse.wav"), SF_FORMAT_WAV);
         EXPECT_EQ(format("Suoni/Click.mp3"), SF_FORMAT_MPEG);
     }},
    {"DamagedPhoto",
     [](const CheckFolder& s) {
         photos(s, 1, 50);
         // Overwrites a good photo. The 49 others are readable, yet one damaged photo is enough
         // for no folder to be made.
         s.write("photo-07.jpg", "not a picture at all");
     },
     {},
     {"photo-07.jpg cannot be read"},
     {},
     0,
     {}},
    {"CompanyTextsTaken",
     [](const CheckFolder& s) {
         photos(s, 1, 50);
         s.write("Testi.txt", "title: Chi siamo\nsignature: La Direzione\n");
     },
     {},
     {},
     {},
     1, // the checker names the eleven texts the file leaves empty
     [](const std::string& out) {
         // Compared byte for byte: the text file is passed on as it was given, with its own line
         // ends.
         EXPECT_EQ(readBytes(out + "Testi.txt"), "title: Chi siamo\nsignature: La Direzione\n");
     }},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Sources, MakeTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MakeAgainTest, ASecondRunGivesTheSameFilesAndDropsPhotosNoLongerGiven) {
    const CheckFolder source;
    const CheckFolder place;
    photos(source, 1, 49, false);
    // Sorts after the photo names and so becomes the 50th picture. It brings the HEIC reader into
    // the comparison of the two runs.
    source.write("x.heic", heic({64, 48}, kColours[1]).value());
    make::MakeOptions options{source.folder(), place.path("show"), VETRINA_STAGE_FOLDER};
    ASSERT_EQ(joined(make::makePresentation(options).errors), "");
    const std::map<std::string, std::string> first = contents(options.output);
    // The output now exists and holds the maker's own files, which is accepted, unlike the folder
    // of other files in the next test.
    ASSERT_EQ(joined(make::makePresentation(options).errors), "");
    // Compared inside EXPECT_TRUE so that a difference does not print the bytes of every picture.
    EXPECT_TRUE(contents(options.output) == first) << "the second run wrote other bytes";

    source.remove("x.heic");
    source.remove("photo-49.jpg");
    ASSERT_EQ(joined(make::makePresentation(options).errors), "");
    // 48 photos are left, so the last is 184 + 48 = 232. A 233 or 234 could only be left over from
    // the earlier runs.
    EXPECT_TRUE(fs::exists(options.output + "/Foto/Immagine 232.jpg"));
    EXPECT_FALSE(fs::exists(options.output + "/Foto/Immagine 233.jpg"));
    EXPECT_FALSE(fs::exists(options.output + "/Ombre/Immagine 233.jpg"));
}

TEST(MakeRefusesTest, AnOutputInsideTheSourceOrAFolderOfOtherFiles) {
    const CheckFolder source;
    photos(source, 1, 50);
    make::MakeOptions inside{source.folder(), source.path("show"), VETRINA_STAGE_FOLDER};
    EXPECT_THAT(joined(make::makePresentation(inside).errors), HasSubstr("outside the source"));
    // The refusal has to come before anything is created, or the source folder would have gained a
    // subfolder.
    EXPECT_FALSE(fs::exists(source.path("show")));

    const CheckFolder other;
    other.write("letter.odt", "mine");
    // The output is the existing folder itself, and a single file that is not the maker's is
    // enough to refuse it.
    make::MakeOptions occupied{source.folder(), other.folder(), VETRINA_STAGE_FOLDER};
    EXPECT_THAT(joined(make::makePresentation(occupied).errors), HasSubstr("holds other files"));
}

} // namespace
