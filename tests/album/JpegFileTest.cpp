#include "app/album/JpegFile.h"

#include "content/Errors.h"
#include "tests/album/JpegTestFiles.h"
#include "tests/app/TemporaryFile.h"
#include "tests/support/PeakMemory.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
           white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), cyan = qRgb(0, 255, 255),
           magenta = qRgb(255, 0, 255), yellow = qRgb(255, 255, 0);

// Every byte turned to 255 minus itself: how Adobe-marked CMYK files hold their inks.
std::vector<Bytes> inverted(std::vector<Bytes> colours) {
    for (auto& colour : colours) {
        for (auto& byte : colour)
            byte = static_cast<unsigned char>(255 - byte);
    }
    return colours;
}

const std::vector<Bytes> rgbQuadrants = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
// Cyan, magenta, yellow and black ink.
const std::vector<Bytes> inkQuadrants = {
    {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 255}};

class JpegFolder : public testing::Test {
protected:
    std::string write(const QString& name, const std::string& content) {
        return writeTemporaryFile(folder, name, content);
    }

    std::string messageOfLoad(const std::string& path) {
        QImage picture;
        try {
            loadJpegFile(path, picture);
        } catch (const content::FileOpenError& error) {
            return error.what();
        }
        return "(no error)";
    }

    // A picture that a load must leave alone when it decodes nothing.
    static QImage previous() {
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return picture;
    }

    QTemporaryDir folder;
};

struct KindCase {
    const char* name;
    RawPicture raw;
    JpegEncoding encoding;
    std::vector<QRgb> expected; // quadrant centres
};

std::vector<KindCase> kinds() {
    return {
        {"grey",
         quadrants({{0}, {85}, {170}, {255}}),
         {JCS_GRAYSCALE},
         {qRgb(0, 0, 0), qRgb(85, 85, 85), qRgb(170, 170, 170), white}},
        {"colour", quadrants(rgbQuadrants), {JCS_YCbCr}, {red, green, blue, white}},
        {"rgbComponents", quadrants(rgbQuadrants), {JCS_RGB}, {red, green, blue, white}},
        {"progressive", quadrants(rgbQuadrants), {JCS_YCbCr, true}, {red, green, blue, white}},
        {"cmykPlain",
         quadrants(inkQuadrants),
         {JCS_CMYK, false, false},
         {cyan, magenta, yellow, black}},
        {"cmykAdobeInverted",
         quadrants(inverted(inkQuadrants)),
         {JCS_CMYK},
         {cyan, magenta, yellow, black}},
        {"ycckAdobeInverted",
         quadrants(inverted(inkQuadrants)),
         {JCS_YCCK},
         {cyan, magenta, yellow, black}},
    };
}

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

class JpegKindTest : public JpegFolder, public testing::WithParamInterface<KindCase> {};

TEST_P(JpegKindTest, DecodesEveryKindIntoRgbAtFullSize) {
    const KindCase& c = GetParam();
    QImage picture;
    ASSERT_EQ(loadJpegFile(write("photo.jpg", encodeJpeg(c.raw, c.encoding)), picture),
              JpegLoadResult::Loaded);
    ASSERT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    const std::vector<QRgb> centres = quadrantCentres(picture);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        EXPECT_TRUE(closeColours(centres[i], c.expected[i]))
            << "quadrant " << i << ": " << std::hex << centres[i] << " for " << c.expected[i];
        EXPECT_EQ(qAlpha(centres[i]), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegKindTest, testing::ValuesIn(kinds()),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
    const char* name;
    std::string before; // bytes ahead of the file
    JpegLoadResult result;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class JpegStartTest : public JpegFolder, public testing::WithParamInterface<StartCase> {};

// Decoding starts at an FF D8 FF that begins within the first 100 bytes, and only there.
TEST_P(JpegStartTest, FindsTheStartMarkerOnlyWithinTheFirstHundredBytes) {
    const StartCase& c = GetParam();
    const std::string jpeg = encodeJpeg(quadrants(rgbQuadrants));
    QImage picture = previous();
    EXPECT_EQ(loadJpegFile(write("photo.jpg", c.before + jpeg), picture), c.result);
    if (c.result == JpegLoadResult::Loaded) {
        EXPECT_EQ(picture.size(), QSize(32, 32));
        EXPECT_TRUE(closeColours(quadrantCentres(picture)[0], red));
    } else {
        EXPECT_EQ(picture, previous());
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, JpegStartTest,
                         testing::ValuesIn(std::vector<StartCase>{
                             {"atTheStart", "", JpegLoadResult::Loaded},
                             {"afterJunk", std::string(40, 'x'), JpegLoadResult::Loaded},
                             // A lone FF D8 not followed by FF is no start marker.
                             {"afterAFalseStart", "\xFF\xD8junk", JpegLoadResult::Loaded},
                             {"atByte99", std::string(99, '\0'), JpegLoadResult::Loaded},
                             {"atByte100", std::string(100, '\0'), JpegLoadResult::NotDecoded},
                             {"farBeyond", std::string(5000, 'x'), JpegLoadResult::NotDecoded},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JpegFolder, ContentWithoutAStartMarkerLeavesThePictureAlone) {
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_TRUE(previous().save(&png, "PNG"));
    const std::vector<std::string> undecodable = {
        "", "JFIF", png.data().toStdString(),
        // A start marker whose header never comes.
        "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", std::string("\xFF\xD8\xFF", 3) + std::string(300, 'z')};
    for (const std::string& content : undecodable) {
        QImage picture = previous();
        EXPECT_EQ(loadJpegFile(write("photo.jpg", content), picture), JpegLoadResult::NotDecoded)
            << content.size() << " bytes";
        EXPECT_EQ(picture, previous());
    }
}

TEST_F(JpegFolder, ATruncatedBodyKeepsTheRowsThatDecoded) {
    const std::string jpeg = encodeJpeg(noise(64, 256));
    QImage whole;
    ASSERT_EQ(loadJpegFile(write("whole.jpg", jpeg), whole), JpegLoadResult::Loaded);

    QImage cut;
    ASSERT_EQ(loadJpegFile(write("cut.jpg", jpeg.substr(0, jpeg.size() / 2)), cut),
              JpegLoadResult::Damaged);
    ASSERT_EQ(cut.size(), whole.size());
    int sameRows = 0;
    while (sameRows < 256 &&
           std::memcmp(cut.constScanLine(sameRows), whole.constScanLine(sameRows), 64 * 4) == 0)
        ++sameRows;
    // Noise spreads evenly over the file: half of it holds about half of the rows.
    EXPECT_GE(sameRows, 112);
    EXPECT_LT(sameRows, 144);
    EXPECT_EQ(cut.pixel(0, 255), qRgb(128, 128, 128));
}

// A picture of the same size is decoded into the memory it already has; what comes out is what
// a load into an empty picture gives, and a copy held elsewhere is never written.
TEST_F(JpegFolder, ALoadIntoAPictureOfTheSameSizeReusesItsMemoryAndGivesTheSamePixels) {
    const auto fresh = [&](const std::string& path) {
        QImage picture;
        loadJpegFile(path, picture);
        return picture;
    };
    const std::string first = write("first.jpg", encodeJpeg(quadrants(rgbQuadrants)));
    const std::string second = write(
        "second.jpg", encodeJpeg(quadrants({{0, 0, 0}, {9, 90, 200}, {250, 200, 0}, {1, 2, 3}})));
    QImage picture;
    ASSERT_EQ(loadJpegFile(first, picture), JpegLoadResult::Loaded);
    const uchar* memory = picture.constBits();
    ASSERT_EQ(loadJpegFile(second, picture), JpegLoadResult::Loaded);
    EXPECT_EQ(picture.constBits(), memory);
    EXPECT_EQ(picture, fresh(second));

    const QImage held = picture;
    ASSERT_EQ(loadJpegFile(first, picture), JpegLoadResult::Loaded);
    EXPECT_EQ(picture, fresh(first));
    EXPECT_EQ(held, fresh(second));

    const std::string jpeg = encodeJpeg(noise(64, 256));
    const std::string cut = write("cut.jpg", jpeg.substr(0, jpeg.size() / 2));
    QImage reused;
    ASSERT_EQ(loadJpegFile(write("whole.jpg", jpeg), reused), JpegLoadResult::Loaded);
    ASSERT_EQ(loadJpegFile(cut, reused), JpegLoadResult::Damaged);
    EXPECT_EQ(reused, fresh(cut));
}

// What libjpeg's own memory source makes of the bytes: the picture and whether it warned.
struct PlainDecode {
    QImage picture;
    bool warned = false;
};

void countPlainWarning(j_common_ptr info, int level) {
    if (level < 0)
        ++info->err->num_warnings;
}

PlainDecode decodePlainly(const std::string& jpeg) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.emit_message = countPlainWarning;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    QImage picture(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const bool warned = errors.num_warnings > 0;
    jpeg_destroy_decompress(&info);
    return {picture, warned};
}

struct EndCase {
    const char* name;
    std::size_t cut;   // bytes taken off the end
    const char* added; // bytes put after what is left
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class JpegEndTest : public JpegFolder, public testing::WithParamInterface<EndCase> {};

// However a file ends, the load gives the pixels libjpeg gives, and calls the file damaged
// exactly when libjpeg warns.
TEST_P(JpegEndTest, ReadsTheEndOfAFileAsLibjpegDoes) {
    const EndCase& c = GetParam();
    std::string jpeg = encodeJpeg(noise(64, 96));
    jpeg = jpeg.substr(0, jpeg.size() - c.cut) + c.added;
    const PlainDecode plain = decodePlainly(jpeg);
    QImage picture;
    EXPECT_EQ(loadJpegFile(write("photo.jpg", jpeg), picture),
              plain.warned ? JpegLoadResult::Damaged : JpegLoadResult::Loaded);
    EXPECT_EQ(picture, plain.picture);
}

INSTANTIATE_TEST_SUITE_P(Ends, JpegEndTest,
                         testing::ValuesIn(std::vector<EndCase>{
                             {"whole", 0, ""},
                             {"withBytesAfterItsEnd", 0, "trailing bytes"},
                             {"withoutItsEndMarker", 2, ""},
                             {"withHalfItsEndMarker", 1, ""},
                             {"cutInItsLastBlocks", 40, ""},
                             {"cutAtTwoThirds", 9000, ""},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JpegFolder, AnErrorAfterTheLastRowKeepsTheWholePicture) {
    std::string jpeg = encodeJpeg(quadrants(rgbQuadrants));
    // The end marker becomes a table segment of an impossible length.
    ASSERT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
    jpeg.replace(jpeg.size() - 2, 2, std::string("\xFF\xC4\x00\x01", 4));
    QImage picture;
    EXPECT_EQ(loadJpegFile(write("photo.jpg", jpeg), picture), JpegLoadResult::Damaged);
    ASSERT_EQ(picture.size(), QSize(32, 32));
    EXPECT_TRUE(closeColours(quadrantCentres(picture)[3], white));
}

TEST_F(JpegFolder, AFileThatCannotBeOpenedNamesItsFullPath) {
    const std::string missing = folder.filePath("missing.jpg").toStdString();
    EXPECT_EQ(messageOfLoad(missing), "Cannot open file " + missing);
    QDir(folder.path()).mkdir("folder.jpg");
    const std::string dir = folder.filePath("folder.jpg").toStdString();
    EXPECT_EQ(messageOfLoad(dir), "Cannot open file " + dir);
}

TEST_F(JpegFolder, AnUnreadableFileCannotBeOpened) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string path = write("locked.jpg", encodeJpeg(quadrants(rgbQuadrants)));
    QFile::setPermissions(QString::fromStdString(path), QFileDevice::WriteOwner);
    EXPECT_EQ(messageOfLoad(path), "Cannot open file " + path);
}

struct LimitCase {
    const char* name;
    std::int64_t limit;
    QSize size; // empty: nothing decoded
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

class JpegLimitTest : public JpegFolder, public testing::WithParamInterface<LimitCase> {};

// A picture over the limit comes out at the largest eighth of its size that fits.
TEST_P(JpegLimitTest, APictureOverTheLimitIsDecodedSmaller) {
    const LimitCase& c = GetParam();
    QImage picture = previous();
    const JpegLoadResult result =
        loadJpegFile(write("photo.jpg", encodeJpeg(quadrants(rgbQuadrants))), picture, c.limit);
    if (c.size.isEmpty()) {
        EXPECT_EQ(result, JpegLoadResult::NotDecoded);
        EXPECT_EQ(picture, previous());
        return;
    }
    EXPECT_EQ(result, JpegLoadResult::Loaded);
    EXPECT_EQ(picture.size(), c.size);
    const std::vector<QRgb> expected = {red, green, blue, white};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(closeColours(quadrantCentres(picture)[i], expected[i], 8)) << i;
}

INSTANTIATE_TEST_SUITE_P(Limits, JpegLimitTest,
                         testing::ValuesIn(std::vector<LimitCase>{
                             {"exactlyAtTheLimit", 32 * 32, {32, 32}},
                             {"oneOver", 32 * 32 - 1, {28, 28}},
                             {"half", 16 * 16, {16, 16}},
                             {"justUnderHalf", 16 * 16 - 1, {12, 12}},
                             {"anEighth", 4 * 4, {4, 4}},
                             {"belowAnEighth", 4 * 4 - 1, {}},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// A small file that declares 30000 x 30000 pixels is decoded straight at the scale the pixel
// limit allows: it costs the picture it gives, where its full size would take 3.4 GB.
TEST_F(JpegFolder, AHugeDeclaredSizeIsDecodedAtTheScaleOfThePixelLimit) {
    ASSERT_TRUE(PeakMemory::available()) << "the allocations of the process are not counted";
    const std::string jpeg = withDeclaredSize(encodeJpeg(quadrants(rgbQuadrants)), 30000, 30000);
    QImage picture;
    const PeakMemory memory;
    EXPECT_EQ(loadJpegFile(write("huge.jpg", jpeg), picture), JpegLoadResult::Damaged);
    // 2/8 of each side: 56 megapixels, within the limit, where 3/8 would not be.
    EXPECT_EQ(picture.size(), QSize(7500, 7500));
    EXPECT_TRUE(closeColours(picture.pixel(0, 0), red, 8));
    // The picture's own 215 MB and the decoder's rows; at 3/8 the picture alone takes 483.
    EXPECT_LT(memory.risenMegabytes(), 240);
}

struct ReducedCase {
    const char* name;
    JpegEncoding encoding;
    QSize declared;
    QSize area;
    QSize fullSize; // what the fit rule takes: the declared size within the pixel limit
    QSize held;
};

void PrintTo(const ReducedCase& c, std::ostream* out) {
    *out << c.name;
}

class JpegReducedTest : public JpegFolder, public testing::WithParamInterface<ReducedCase> {};

// For a view, a file declaring a huge size is held no larger than twice its drawn size, the
// rows its data never reached grey as at full size.
TEST_P(JpegReducedTest, AHugeDeclaredSizeIsHeldAtTheSizeItsViewShows) {
    const ReducedCase& c = GetParam();
    const std::string jpeg = withDeclaredSize(encodeJpeg(quadrants(inkQuadrants), c.encoding),
                                              c.declared.width(), c.declared.height());
    QImage picture = previous();
    JpegViewFit fit{c.area};
    EXPECT_EQ(loadJpegFile(write("huge.jpg", jpeg), picture, jpegPixelLimit, nullptr, &fit),
              JpegLoadResult::Damaged);
    EXPECT_EQ(fit.fullSize, c.fullSize);
    EXPECT_EQ(picture.size(), c.held);
    EXPECT_EQ(picture.pixel(c.held.width() - 1, c.held.height() - 1), qRgb(128, 128, 128));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, JpegReducedTest,
    testing::ValuesIn(std::vector<ReducedCase>{
        // 1250 x 1250 at an eighth, 105 x 105 drawn: a factor of 11.
        {"thumbnail", {JCS_CMYK}, {10000, 10000}, {137, 105}, {10000, 10000}, {114, 114}},
        // Over the pixel limit the fit rule takes an eighth, 8188 x 8188, drawn 481 x 481: 17.
        {"photo", {JCS_YCCK}, {65500, 65500}, {641, 481}, {8188, 8188}, {482, 482}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JpegFolder, AHugeProgressiveFileIsRefusedBeforeItsMemoryIsTaken) {
    ASSERT_TRUE(PeakMemory::available()) << "the allocations of the process are not counted";
    const std::string jpeg =
        withDeclaredSize(encodeJpeg(quadrants(rgbQuadrants), {JCS_YCbCr, true}), 30000, 30000);
    QImage picture = previous();
    const PeakMemory memory;
    // Every coefficient of a progressive picture is held at once: gigabytes at this size.
    EXPECT_EQ(loadJpegFile(write("huge.jpg", jpeg), picture), JpegLoadResult::NotDecoded);
    EXPECT_LT(memory.risenMegabytes(), 8);
    EXPECT_EQ(picture, previous());
}

// The progressive file with its last scan repeated until it holds the given number of scans.
std::string withScans(const std::string& jpeg, int scans) {
    std::vector<std::size_t> starts;
    for (std::size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos;
         at = jpeg.find("\xFF\xDA", at + 2))
        starts.push_back(at);
    const std::size_t end = jpeg.rfind("\xFF\xD9");
    const std::string last = jpeg.substr(starts.back(), end - starts.back());
    std::string result = jpeg.substr(0, end);
    for (int i = int(starts.size()); i < scans; ++i)
        result += last;
    return result + jpeg.substr(end);
}

struct ScanCase {
    const char* name;
    int side;  // of a square picture of noise
    int scans; // 0: as encoded, ten
    JpegLoadResult result;
};

class JpegScanTest : public JpegFolder, public testing::WithParamInterface<ScanCase> {};

// A repeated scan decodes again, a warning of a damaged file; past what any encoder writes the
// file is refused before its passes can hold the load: a small picture may have up to 100
// scans, a large one as many as keep its passes within 256 megapixels, never fewer than 16.
TEST_P(JpegScanTest, ScansBeyondAnyEncodersAreRefused) {
    const int side = GetParam().side;
    // Flat grey: quick to encode at any size, and its passes cost what any picture's cost.
    const RawPicture grey{side, side, 3,
                          std::vector<unsigned char>(std::size_t(side) * side * 3, 128)};
    const std::string progressive = encodeJpeg(grey, {JCS_YCbCr, true});
    QImage picture = previous();
    EXPECT_EQ(loadJpegFile(write("scans.jpg", withScans(progressive, GetParam().scans)), picture),
              GetParam().result);
    EXPECT_EQ(picture.size(),
              GetParam().result == JpegLoadResult::NotDecoded ? QSize(3, 2) : QSize(side, side));
}

INSTANTIATE_TEST_SUITE_P(Scans, JpegScanTest,
                         testing::ValuesIn(std::vector<ScanCase>{
                             {"smallAsEncoded", 256, 0, JpegLoadResult::Loaded},
                             {"smallOneHundred", 256, 100, JpegLoadResult::Damaged},
                             {"smallOneHundredAndOne", 256, 101, JpegLoadResult::NotDecoded},
                             {"smallFiveThousand", 256, 5000, JpegLoadResult::NotDecoded},
                             // 2048 x 2048: 61 scans within the budget.
                             {"largeSixtyOne", 2048, 61, JpegLoadResult::Damaged},
                             {"largeSixtyTwo", 2048, 62, JpegLoadResult::NotDecoded},
                             // 4096 x 4096 would get 15: the floor of 16 holds.
                             {"hugeSixteen", 4096, 16, JpegLoadResult::Damaged},
                             {"hugeSeventeen", 4096, 17, JpegLoadResult::NotDecoded},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
