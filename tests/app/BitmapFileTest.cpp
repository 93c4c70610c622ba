/*
 * Writes bitmap files into a temporary folder, loads them and checks the picture or the error
 * message that results. Some files come from the shared bitmap writer, others are put together
 * byte by byte in plain24File, whose pictures are compared with those of Qt's own BMP reader.
 * Failure tests go through messageOfLoad, which turns an exception into text that can be compared.
 */
#include "app/BitmapFile.h"

#include "content/Errors.h"
#include "tests/app/TemporaryFile.h"
#include "tests/content/BitmapWriter.h"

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

using namespace bitmap_writer;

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
        // No exception message reads like this, so a load that wrongly succeeds shows up as a
        // mismatch.
        return "(loaded)";
    }

    // GoogleTest builds a new fixture for each test, so equal file names in different tests do not
    // meet. The folder is deleted with it.
    QTemporaryDir folder;
};

// The picture the window draws: opaque RGB32 whatever the file's layout, so that nothing of the
// window shows through and no colour table is looked up when it is drawn.
TEST_F(BitmapFolder, EveryLayoutGivesAnOpaqueRgb32Picture) {
    Bitmap sixteen;
    sixteen.bitCount = 16;
    // Five bits per channel, red highest: white and black above, red and blue below.
    sixteen.pixels = packRows(16, false, {{0x7FFF, 0x0000}, {0x7C00, 0x001F}});
    Bitmap alpha = sixteen;
    alpha.headerSize = 56;
    alpha.compression = 3;
    // The same colour bits plus an alpha mask on the top bit. None of the pixels sets that bit, so
    // a loader that honoured alpha would make them transparent; the test wants them opaque and
    // alphaIgnored set.
    alpha.masks = {0x7C00, 0x03E0, 0x001F, 0x8000};
    Bitmap paletted;
    paletted.bitCount = 8;
    paletted.palette = {0xFF0000, 0x00FF00};
    // Index 200 lies past the two palette entries: the pixel must come out black, with
    // indicesPastPalette noted, and not fail the load.
    paletted.pixels = packRows(8, false, {{0, 1}, {1, 200}});
    for (const Bitmap& bitmap : {sixteen, alpha}) {
        content::BitmapNotes notes;
        const QImage picture = loadBitmapFile(write("layout.bmp", bitmapFile(bitmap)), notes);
        EXPECT_EQ(picture.format(), QImage::Format_RGB32);
        EXPECT_EQ(picture.pixel(0, 0), 0xFFFFFFFF);
        EXPECT_EQ(picture.pixel(1, 1), 0xFF0000FF);
        EXPECT_EQ(notes.alphaIgnored, bitmap.compression == 3);
    }
    content::BitmapNotes notes;
    const QImage picture = loadBitmapFile(write("paletted.bmp", bitmapFile(paletted)), notes);
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(picture.pixel(0, 0), 0xFFFF0000);
    EXPECT_EQ(picture.pixel(1, 1), 0xFF000000);
    EXPECT_TRUE(notes.indicesPastPalette);
    EXPECT_EQ(picture, decodeBitmapBytes(QByteArray::fromStdString(bitmapFile(paletted))));
}

// Uncompressed 24-bit files, the usual background, must give what the platform's reader gives,
// pixel for pixel, at every row padding and over many reads.
struct Plain24Case {
    const char* name;
    std::int32_t width;
    std::int32_t height;   // negative: rows stored top-down
    std::uint32_t gap = 0; // bytes between the headers and the pixels
};

std::string plain24File(const Plain24Case& c) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 + 3 = 18, rounded down to
    // 16, so one byte of padding.
    const std::int64_t rowBytes = (std::int64_t(c.width) * 3 + 3) & ~3;
    std::string pixels(std::size_t(rowBytes * std::abs(c.height)), '\0');
    // A fixed start repeats the same bytes in every run. The top byte is taken because the low
    // bits of such a generator repeat after short cycles. Padding is filled too, so reading it as
    // pixels would show.
    std::uint32_t state = 12345;
    for (char& byte : pixels) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    std::string file = "BM";
    // The file header takes 14 bytes and the information header 40, so without a gap the pixels
    // start at 54.
    const std::uint32_t offset = 14 + 40 + c.gap;
    put32(file, offset + std::uint32_t(pixels.size()));
    put32(file, 0);
    put32(file, offset);
    put32(file, 40);
    put32(file, std::uint32_t(c.width));
    // A negative height wraps to its two's complement, as the format stores it: -4 becomes
    // FFFFFFFC.
    put32(file, std::uint32_t(c.height));
    put16(file, 1);
    put16(file, 24);
    put32(file, 0);
    put32(file, std::uint32_t(pixels.size()));
    // The two resolutions differ, so a loader that swapped them would fail the comparison.
    put32(file, 2835);
    put32(file, 3780);
    put32(file, 0);
    put32(file, 0);
    return file + std::string(c.gap, '\x55') + pixels;
}

class Plain24Test : public BitmapFolder, public testing::WithParamInterface<Plain24Case> {};

TEST_P(Plain24Test, GivesWhatTheGeneralReaderGives) {
    // QBuffer works on this array without copying it, so the array must outlive the buffer.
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
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(picture.pixel(x, y), expected.pixel(x, y)) << x << ", " << y;
    }
}

// Rows take width * 3 bytes before padding: 15, 6 and 9 bytes need 1, 2 and 3 more. The last two
// cases hold 307200 and 205288 bytes of pixels.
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
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// No bytes at all is no error, unlike the single byte in the next test.
TEST_F(BitmapFolder, AZeroByteFileIsAnEmptyPicture) {
    EXPECT_TRUE(loadBitmapFile(write("empty.bmp", "")).isNull());
}

TEST_F(BitmapFolder, HeaderErrorsHaveThePlatformMessages) {
    // 13 bytes, one short of the file header.
    EXPECT_EQ(messageOfLoad(write("short.bmp", "BM0123456789a")), "Stream read error");
    EXPECT_EQ(messageOfLoad(write("tiny.bmp", "B")), "Stream read error");
    EXPECT_EQ(messageOfLoad(write("gif.bmp", "GIF89a, a picture of another kind")),
              "Bitmap image is not valid");
    // The signature is right here, but the header fields after it are nonsense.
    EXPECT_EQ(messageOfLoad(write("bm.bmp", "BM" + std::string(40, '\xEE'))),
              "Bitmap image is not valid");
}

// Damage found past the headers has the same messages; each kind is in the reader's own tests.
TEST_F(BitmapFolder, PixelsCutShortOrPastTheEndAreAStreamReadError) {
    // Rows of 21 bytes padded to 24, five of them: 120 bytes of pixels. Cutting 30 leaves 90, so
    // the fourth row ends after 18 bytes.
    const std::string whole = plain24File({"", 7, 5});
    EXPECT_EQ(messageOfLoad(write("cut.bmp", whole.substr(0, whole.size() - 30))),
              "Stream read error");
    std::string pastTheEnd = whole;
    // Byte 13 is the highest of the little-endian pixel offset, which goes from 54 to 7F000036,
    // far past the end.
    pastTheEnd[13] = '\x7F';
    EXPECT_EQ(messageOfLoad(write("past.bmp", pastTheEnd)), "Stream read error");
}

TEST_F(BitmapFolder, AFileThatCannotBeOpenedNamesItsFullPath) {
    const std::string missing = folder.filePath("missing.bmp").toStdString();
    EXPECT_EQ(messageOfLoad(missing), "Cannot open file " + missing);
    // This path exists but is a folder, and must give the same message as a missing file.
    QDir(folder.path()).mkdir("folder.bmp");
    const std::string dir = folder.filePath("folder.bmp").toStdString();
    EXPECT_EQ(messageOfLoad(dir), "Cannot open file " + dir);
}

TEST_F(BitmapFolder, AnUnreadableFileCannotBeOpened) {
    // Permission bits do not stop root from reading, so the load would succeed.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string path = write("locked.bmp", plain24File({"", 2, 2}));
    QFile::setPermissions(QString::fromStdString(path), QFileDevice::WriteOwner);
    EXPECT_EQ(messageOfLoad(path), "Cannot open file " + path);
}

} // namespace
