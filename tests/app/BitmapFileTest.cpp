#include "app/BitmapFile.h"

#include "content/Errors.h"
#include "tests/app/TemporaryFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Little-endian writers for hand-made bitmap files.
void put16(std::string& out, std::uint16_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8));
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((value >> shift) & 0xFF));
}

struct BitmapLayout {
    const char* name;
    std::int32_t height; // negative: rows stored top-down
    std::uint16_t bitsPerPixel;
    std::uint32_t compression;
    std::vector<std::uint32_t> palette; // 0xRRGGBB
    std::vector<std::uint32_t> masks;   // bit fields, if any
    std::string pixels;                 // rows as stored, each padded to 4 bytes
    std::uint32_t headerSize = 40;      // 12 for the old core header
    // Expected colours of the 2 x 2 picture: top-left, top-right, bottom-left, bottom-right.
    std::vector<QRgb> expected = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
};

// A complete bitmap file of 2 pixels wide for the layout.
std::string bitmapFile(const BitmapLayout& layout) {
    std::string info;
    const bool core = layout.headerSize == 12;
    put32(info, layout.headerSize);
    if (core) {
        put16(info, 2);
        put16(info, std::uint16_t(layout.height));
        put16(info, 1);
        put16(info, layout.bitsPerPixel);
    } else {
        put32(info, 2);
        put32(info, std::uint32_t(layout.height));
        put16(info, 1);
        put16(info, layout.bitsPerPixel);
        put32(info, layout.compression);
        put32(info, std::uint32_t(layout.pixels.size()));
        put32(info, 2835);
        put32(info, 2835);
        put32(info, std::uint32_t(layout.palette.size()));
        put32(info, 0);
    }
    for (std::uint32_t mask : layout.masks)
        put32(info, mask);
    for (std::uint32_t colour : layout.palette) {
        info.push_back(char(colour & 0xFF));
        info.push_back(char((colour >> 8) & 0xFF));
        info.push_back(char((colour >> 16) & 0xFF));
        if (!core)
            info.push_back(0);
    }
    std::string file = "BM";
    const std::uint32_t offset = 14 + std::uint32_t(info.size());
    put32(file, offset + std::uint32_t(layout.pixels.size()));
    put32(file, 0);
    put32(file, offset);
    return file + info + layout.pixels;
}

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int value : values)
        out.push_back(char(value));
    return out;
}

const std::vector<std::uint32_t> fourColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

std::vector<BitmapLayout> layouts() {
    return {
        {"bgr24",
         2,
         24,
         0,
         {},
         {},
         bytes({0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0})},
        {"bgr24TopDown",
         -2,
         24,
         0,
         {},
         {},
         bytes({0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0})},
        {"bgrx32",
         2,
         32,
         0,
         {},
         {},
         bytes({0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0})},
        {"palette8", 2, 8, 0, fourColours, {}, bytes({2, 3, 0, 0, 0, 1, 0, 0})},
        {"palette4", 2, 4, 0, fourColours, {}, bytes({0x23, 0, 0, 0, 0x01, 0, 0, 0})},
        {"palette1",
         2,
         1,
         0,
         {0xFF0000, 0x0000FF},
         {},
         bytes({0x80, 0, 0, 0, 0x40, 0, 0, 0}),
         40,
         {0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000}},
        // Five- and six-bit channels widen by shifting, so full intensity reads 248 or 252.
        {"rgb555",
         2,
         16,
         0,
         {},
         {},
         bytes({0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03}),
         40,
         {0xFFF80000, 0xFF00F800, 0xFF0000F8, 0xFFF8F8F8}},
        {"bitFields565",
         2,
         16,
         3,
         {},
         {0xF800, 0x07E0, 0x001F},
         bytes({0x1F, 0x00, 0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07}),
         40,
         {0xFFF80000, 0xFF00FC00, 0xFF0000F8, 0xFFF8FCF8}},
        {"rle8", 2, 8, 1, fourColours, {}, bytes({1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1})},
        {"coreHeader24",
         2,
         24,
         0,
         {},
         {},
         bytes({0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0}),
         12},
    };
}

class BitmapFolder : public testing::Test {
protected:
    std::string write(const QString& name, const std::string& content) {
        return writeTemporaryFile(folder, name, content);
    }

    std::string messageOfLoad(const std::string& path) {
        try {
            loadBitmapFile(path);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "(loaded)";
    }

    QTemporaryDir folder;
};

class BitmapLayoutTest : public BitmapFolder, public testing::WithParamInterface<BitmapLayout> {};

TEST_P(BitmapLayoutTest, ReadsEveryCommonLayout) {
    const BitmapLayout& layout = GetParam();
    const QImage picture = loadBitmapFile(write("layout.bmp", bitmapFile(layout)));
    ASSERT_EQ(picture.size(), QSize(2, 2));
    EXPECT_EQ(picture.pixel(0, 0), layout.expected[0]);
    EXPECT_EQ(picture.pixel(1, 0), layout.expected[1]);
    EXPECT_EQ(picture.pixel(0, 1), layout.expected[2]);
    EXPECT_EQ(picture.pixel(1, 1), layout.expected[3]);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapLayoutTest, testing::ValuesIn(layouts()),
                         [](const auto& info) { return std::string(info.param.name); });

// Uncompressed 24-bit files, the usual background, are read by a quicker path of their own; it
// must give what the general reader gives, pixel for pixel.
struct Plain24Case {
    const char* name;
    std::int32_t width;
    std::int32_t height;        // negative: rows stored top-down
    std::uint32_t gap = 0;      // bytes between the headers and the pixels
    std::int64_t cutPixels = 0; // pixel bytes missing at the end of the file
};

std::string plain24File(const Plain24Case& c) {
    const std::int64_t rowBytes = (std::int64_t(c.width) * 3 + 3) & ~3;
    std::string pixels(std::size_t(rowBytes * std::abs(c.height) - c.cutPixels), '\0');
    std::uint32_t state = 12345;
    for (char& byte : pixels) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    std::string file = "BM";
    const std::uint32_t offset = 14 + 40 + c.gap;
    put32(file, offset + std::uint32_t(pixels.size()));
    put32(file, 0);
    put32(file, offset);
    put32(file, 40);
    put32(file, std::uint32_t(c.width));
    put32(file, std::uint32_t(c.height));
    put16(file, 1);
    put16(file, 24);
    put32(file, 0);
    put32(file, std::uint32_t(pixels.size()));
    put32(file, 2835);
    put32(file, 3780);
    put32(file, 0);
    put32(file, 0);
    return file + std::string(c.gap, '\x55') + pixels;
}

class Plain24Test : public BitmapFolder, public testing::WithParamInterface<Plain24Case> {};

TEST_P(Plain24Test, GivesWhatTheGeneralReaderGives) {
    QByteArray bytes = QByteArray::fromStdString(plain24File(GetParam()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage expected = QImageReader(&buffer, "bmp").read();
    ASSERT_FALSE(expected.isNull());

    const QImage picture = loadBitmapFile(write("plain.bmp", bytes.toStdString()));
    EXPECT_EQ(picture.format(), expected.format());
    EXPECT_EQ(picture.size(), expected.size());
    EXPECT_EQ(picture.dotsPerMeterX(), expected.dotsPerMeterX());
    EXPECT_EQ(picture.dotsPerMeterY(), expected.dotsPerMeterY());
    // Rows missing from a file cut short are left undefined by either reader.
    const std::int64_t rowBytes = (std::int64_t(GetParam().width) * 3 + 3) & ~3;
    const int missingRows = int((GetParam().cutPixels + rowBytes - 1) / rowBytes);
    const bool bottomUp = GetParam().height > 0;
    for (int y = bottomUp ? missingRows : 0; y < expected.height() - (bottomUp ? 0 : missingRows);
         ++y) {
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(picture.pixel(x, y), expected.pixel(x, y)) << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, Plain24Test,
                         testing::ValuesIn(std::vector<Plain24Case>{
                             {"OnePixel", 1, 1},
                             {"RowsPaddedByOne", 5, 3},
                             {"RowsPaddedByTwo", 2, 3},
                             {"RowsPaddedByThree", 3, 2},
                             {"TopDown", 3, -4},
                             {"GapBeforeThePixels", 5, 4, 10},
                             {"ManyReads", 1024, 100},
                             {"ManyReadsTopDown", 1021, -67},
                             {"LastRowCutShort", 6, 5, 0, 7},
                             {"LastRowsCutShortTopDown", 6, -5, 0, 30},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BitmapFolder, AZeroByteFileIsAnEmptyPicture) {
    EXPECT_TRUE(loadBitmapFile(write("empty.bmp", "")).isNull());
}

TEST_F(BitmapFolder, HeaderErrorsHaveThePlatformMessages) {
    EXPECT_EQ(messageOfLoad(write("short.bmp", "BM0123456789a")), "Stream read error");
    EXPECT_EQ(messageOfLoad(write("tiny.bmp", "B")), "Stream read error");
    EXPECT_EQ(messageOfLoad(write("gif.bmp", "GIF89a, a picture of another kind")),
              "Bitmap image is not valid");
    EXPECT_EQ(messageOfLoad(write("bm.bmp", "BM" + std::string(40, '\xEE'))),
              "Bitmap image is not valid");
}

TEST_F(BitmapFolder, AFileThatCannotBeOpenedNamesItsFullPath) {
    const std::string missing = folder.filePath("missing.bmp").toStdString();
    EXPECT_EQ(messageOfLoad(missing), "Cannot open file " + missing);
    QDir(folder.path()).mkdir("folder.bmp");
    const std::string dir = folder.filePath("folder.bmp").toStdString();
    EXPECT_EQ(messageOfLoad(dir), "Cannot open file " + dir);
}

TEST_F(BitmapFolder, AnUnreadableFileCannotBeOpened) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    BitmapLayout layout = layouts().front();
    const std::string path = write("locked.bmp", bitmapFile(layout));
    QFile::setPermissions(QString::fromStdString(path), QFileDevice::WriteOwner);
    EXPECT_EQ(messageOfLoad(path), "Cannot open file " + path);
}

} // namespace
