/*
 * Builds small bitmap files in memory, decodes them and compares pixels, notes and error messages
 * with values worked out by hand. Builder functions make a Bitmap, bitmapFile turns it into bytes,
 * and decode runs a BitmapReader over those and returns a Picture. The layout cases must decode
 * exactly. The damage cases go through messageOf, which turns the exception into text that can be
 * compared. Single tests cover the alpha note, palette length, resolution and pixel limit.
 */
#include "content/BitmapReader.h"

#include "tests/content/BitmapWriter.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace bitmap_writer;
using content::BitmapNotes;
using content::BitmapReader;
using content::MemoryBytes;

// Expected colours carry no alpha: decode checks the top byte by itself and strips it. Red, green
// and blue fill one channel each, so swapped channels cannot go unnoticed.
constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t green = 0x00FF00;
constexpr std::uint32_t blue = 0x0000FF;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t black = 0x000000;

struct Picture {
    int width = 0;
    int height = 0;
    // Holds width * height entries with no gaps: the extra columns of the decoding buffer are
    // checked but not copied here.
    std::vector<std::uint32_t> pixels; // 0xRRGGBB, rows top to bottom
    BitmapNotes notes;
};

// Decodes into rows wider than the picture, filled beforehand, so a pixel left unwritten or
// written past its row's end shows.
Picture decode(const std::string& file, std::int64_t pixelLimit = content::bitmapPixelLimit) {
    MemoryBytes bytes(file);
    BitmapReader reader(bytes, pixelLimit);
    // Three spare columns per row: a 2 x 2 picture is decoded into 5 x 2 values, of which columns
    // 2 to 4 must keep the filler. A reader that stepped by width instead of stride would put its
    // second row there.
    const int stride = reader.width() + 3;
    // The filler's top byte is 0x12, so a pixel the reader skips fails the opacity check below
    // even if its colour is not looked at.
    std::vector<std::uint32_t> rows(std::size_t(stride) * std::size_t(reader.height()), 0x12345678);
    reader.readPixels(rows.data(), stride);
    // The notes are taken after readPixels because some of them depend on the pixels met, such as
    // an index past the palette.
    Picture picture{reader.width(), reader.height(), {}, reader.notes()};
    for (int y = 0; y < reader.height(); ++y) {
        for (int x = 0; x < stride; ++x) {
            const std::uint32_t pixel = rows[std::size_t(y * stride + x)];
            if (x < reader.width()) {
                // Opacity is expected of every layout, also those whose file has an alpha channel:
                // the reader ignores it and notes that it did.
                EXPECT_EQ(pixel >> 24, 0xFFu) << "not opaque at " << x << ", " << y;
                picture.pixels.push_back(pixel & 0xFFFFFF);
            } else {
                EXPECT_EQ(pixel, 0x12345678u) << "written past the row at " << x << ", " << y;
            }
        }
    }
    return picture;
}

// Gives the text of the exception that decoding throws, or "(read)" when none is thrown. A damaged
// file that is accepted by mistake thus shows up as a plain mismatch of strings. The checks inside
// decode still run on whatever is read.
std::string messageOf(const std::string& file,
                      std::int64_t pixelLimit = content::bitmapPixelLimit) {
    try {
        decode(file, pixelLimit);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(read)";
}

// Colours of a 2 x 2 picture, rows top to bottom.
const std::vector<std::vector<std::uint32_t>> fourColours = {{red, green}, {blue, white}};
// The same four colours in the flat order of Picture::pixels: the top row first, then the bottom
// one.
const std::vector<std::uint32_t> fourColoursOut = {red, green, blue, white};
const std::vector<std::uint32_t> palette4 = {red, green, blue, white};
// Each palette4 entry used once, in order, so these indices decode to fourColoursOut at 2, 4 or 8
// bits.
const std::vector<std::vector<std::uint32_t>> indices = {{0, 1}, {2, 3}};

// The width comes from the first row, so there must be one, but the height is not derived from the
// rows: a picture of one row has to pass 1. A negative height also makes packRows keep the rows in
// top-down order, so header and data agree.
Bitmap plain(std::uint16_t bitCount, const std::vector<std::vector<std::uint32_t>>& rows,
             std::int32_t height = 2) {
    Bitmap b;
    b.bitCount = bitCount;
    b.width = std::int32_t(rows.front().size());
    b.height = height;
    b.pixels = packRows(bitCount, height < 0, rows);
    return b;
}

// Takes the default height of 2 from plain; a caller with a single row must set the height
// afterwards.
Bitmap paletted(std::uint16_t bitCount, std::vector<std::uint32_t> palette,
                const std::vector<std::vector<std::uint32_t>>& rows) {
    Bitmap b = plain(bitCount, rows);
    b.palette = std::move(palette);
    return b;
}

// The header size decides where bitmapFile puts the masks: after a 40-byte header, inside one of
// 52 bytes or more other than 64. The header is then resized to its stated size, so 52 bytes have
// room for three masks (40 + 3 * 4) and 56 for four.
Bitmap withMasks(Bitmap b, std::uint32_t compression, std::vector<std::uint32_t> masks,
                 std::uint32_t headerSize = 40) {
    b.compression = compression;
    b.masks = std::move(masks);
    b.headerSize = headerSize;
    return b;
}

// Only the size changes here, but bitmapFile lays the file out by it. At 12 the width and height
// take 16 bits and palette entries 3 bytes. At 16 the header stops right after the bit count, so
// compression and palette length are absent and the reader has to do without them.
Bitmap withHeader(Bitmap b, std::uint32_t headerSize) {
    b.headerSize = headerSize;
    return b;
}

// The codes are stored as given, not packed from rows, so with a positive height the first row
// they describe is the bottom one. A pair is a count and a value: 2, 3 gives two pixels of index
// 3. At 4 bits the two halves of the value alternate, so 5, 0x12 gives indices 1, 2, 1, 2, 1.
Bitmap runLength(std::uint32_t compression, std::int32_t width, std::int32_t height,
                 std::string codes) {
    Bitmap b;
    b.bitCount = compression == 1 ? 8 : 4;
    b.compression = compression;
    b.width = width;
    b.height = height;
    // Index 0 is a colour used nowhere else, which tells skipped pixels from black ones, the
    // result of an index past the palette. In Rle8EveryEscape the bottom row is 2, 1 (two red) and
    // an absolute run of 2, 3, 4 (green, blue, white). After the end of line, the delta 1, 1 moves
    // from column 0 of the second row to column 1 of the third, where 1, 4 puts one white pixel.
    // Everything jumped over is 0x102030.
    b.palette = {0x102030, red, green, blue, white};
    b.pixels = std::move(codes);
    return b;
}

// One file that must decode, with its exact result. Both notes are compared in every case, so
// leaving a flag at false asserts that the reader notes nothing.
struct LayoutCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    Bitmap bitmap;
    std::vector<std::uint32_t> expected; // rows top to bottom
    bool alphaIgnored = false;
    bool indicesPastPalette = false;
};

// Five-bit channels: 16 of 31 is 132 of 255, six-bit 32 of 63 is 130; ten-bit 512 of 1023 and
// eleven-bit 1024 of 2047 are 128; four-bit 8 of 15 is 136.
std::vector<LayoutCase> layoutCases() {
    // Three 10-bit channels with 2 bits of alpha on top. 0x20080200 has bits 29, 19 and 9 set,
    // which is 512 in each channel and so 0x80 in the result. Its alpha bits are 0, hence the
    // expected note.
    constexpr std::uint32_t r10 = 0x3FF00000, g10 = 0x000FFC00, b10 = 0x3FF, a2 = 0xC0000000;
    return {
        {"Rgb24", plain(24, fourColours), fourColoursOut},
        {"Rgb24TopDown", plain(24, fourColours, -2), fourColoursOut},
        {"Rgb24OddWidth",
         plain(24, {{red, green, blue}, {white, black, 0x123456}}),
         {red, green, blue, white, black, 0x123456}},
        {"Rgb24LastRowUnpadded",
         [] {
             // A row of two 24-bit pixels is 6 bytes padded to 8. Dropping the last 2 bytes of the
             // file removes only the padding of the row stored last, which the reader must not
             // insist on.
             Bitmap b = plain(24, fourColours);
             b.pixels.resize(b.pixels.size() - 2);
             return b;
         }(),
         fourColoursOut},
        {"Rgb24CoreHeader", withHeader(plain(24, fourColours), 12), fourColoursOut},
        {"Rgb24Os2ShortHeader", withHeader(plain(24, fourColours), 16), fourColoursOut},
        {"Rgb32", plain(32, fourColours), fourColoursOut},
        // The fourth byte is ignored however it is set and whatever the header says of it.
        {"Rgb32V5HeaderAlphaIgnored",
         withMasks(plain(32, {{0x80FF0000, 0x0000FF00}, {0xFF0000FF, 0x00FFFFFF}}), 0,
                   {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 124),
         fourColoursOut, true},
        {"Rgb555", plain(16, {{0x7FFF, 0x0000}, {0x4210, 0x7C00}}), {white, black, 0x848484, red}},
        {"BitFields565",
         withMasks(plain(16, {{0xFFFF, 0x8410}, {0x07E0, 0x001F}}), 3, {0xF800, 0x07E0, 0x001F}),
         {white, 0x848284, green, blue}},
        {"BitFields565In52ByteHeader",
         withMasks(plain(16, {{0xFFFF, 0x8410}, {0x07E0, 0x001F}}), 3, {0xF800, 0x07E0, 0x001F},
                   52),
         {white, 0x848284, green, blue}},
        {"BitFields1555AlphaIgnored",
         withMasks(plain(16, {{0x7FFF, 0xFC00}, {0x03E0, 0x001F}}), 3,
                   {0x7C00, 0x03E0, 0x001F, 0x8000}, 56),
         {white, red, green, blue},
         true},
        {"BitFields4444",
         withMasks(plain(16, {{0xFFFF, 0x0888}, {0xF0F0, 0x000F}}), 3,
                   {0x0F00, 0x00F0, 0x000F, 0xF000}, 108),
         {white, 0x888888, green, blue},
         true},
        {"BitFields101010",
         withMasks(plain(32, {{0xFFFFFFFF, 0x20080200}, {g10, b10}}), 3, {r10, g10, b10, a2}, 108),
         {white, 0x808080, green, blue},
         true},
        {"BitFields111110",
         withMasks(plain(32, {{0xFFFFFFFF, 0x80100200}, {0x001FFC00, 0x3FF}}), 3,
                   {0xFFE00000, 0x001FFC00, 0x3FF}),
         {white, 0x808080, green, blue}},
        {"BitFieldsSwapped",
         withMasks(plain(32, {{0xFF, 0xFF00}, {0xFF0000, 0}}), 3, {0xFF, 0xFF00, 0xFF0000}),
         {red, green, blue, black}},
        {"BitFieldsMissingChannel",
         withMasks(plain(16, {{0xFFFF, 0x03E0}}, 1), 3, {0x7C00, 0x03E0, 0}),
         {0xFFFF00, green}},
        {"AlphaBitFieldsAfterHeader",
         withMasks(plain(32, {{0x00FF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFFFF}}), 6,
                   {0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
         fourColoursOut, true},
        {"Palette1",
         paletted(1, {red, blue}, {{0, 1, 1, 0, 1, 0, 0, 1, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 0}}),
         {red, blue, blue, red, blue, red, red, blue, blue, blue, red, red, red, red, red, red, red,
          red}},
        {"Palette2",
         paletted(2, palette4, {{3, 2, 1}, {0, 1, 2}}),
         {white, blue, green, red, green, blue}},
        {"Palette4", paletted(4, palette4, indices), fourColoursOut},
        {"Palette8", paletted(8, palette4, indices), fourColoursOut},
        {"Palette8FullLength",
         [] {
             // A colour count of 0 in the header stands for the full palette, 256 entries at 8
             // bits. Index 255 comes out white only if all of them are read; a palette taken as
             // empty would give black.
             Bitmap b = paletted(8, std::vector<std::uint32_t>(256, white), {{0, 255}});
             b.height = 1;
             b.palette[0] = red;
             b.coloursUsed = 0;
             return b;
         }(),
         {red, white}},
        {"Palette8IndexPastPaletteIsBlack",
         paletted(8, {red, green}, {{0, 1}, {2, 255}}),
         {red, green, black, black},
         false,
         true},
        {"Palette4ShortPalette",
         paletted(4, {red, green, blue}, {{2, 1}, {0, 15}}),
         {blue, green, red, black},
         false,
         true},
        {"PaletteCoreHeader", withHeader(paletted(4, palette4, indices), 12), fourColoursOut},
        // A core palette ends where the pixels begin, however many entries the bit count allows.
        {"PaletteCoreHeaderShortPalette",
         withHeader(paletted(8, {red, green}, {{0, 1}, {1, 0}}), 12),
         {red, green, green, red}},
        {"PaletteOs2Header", withHeader(paletted(8, palette4, indices), 64), fourColoursOut},
        {"PixelsAtTheFileHeadersOffset",
         [] {
             Bitmap b = paletted(8, palette4, indices);
             // Seven filler bytes of 0x55 separate palette and pixels. A reader that went on
             // straight after the palette would take them for indices past its four entries and
             // give black.
             b.gap = 7;
             return b;
         }(),
         fourColoursOut},
        // Encoded runs, an absolute run of odd length and its padding, end of line, delta, end
        // of bitmap; skipped pixels take the first colour.
        {"Rle8EveryEscape",
         runLength(1, 5, 4,
                   bytes({2,      1, 0, 3, 2, 3, 4, 0, /**/ 0, 0, /**/ 0, 2, 1, 1, /**/ 1, 4, 0, 0,
                          /**/ 3, 3, 0, 1})),
         {blue,     blue,     blue,     0x102030, 0x102030, //
          0x102030, white,    0x102030, 0x102030, 0x102030, //
          0x102030, 0x102030, 0x102030, 0x102030, 0x102030, //
          red,      red,      green,    blue,     white}},
        {"Rle8TopDown",
         [] {
             // With a negative height the first coded row is the top one: 2, 1 gives the two red
             // pixels above, and after the end of line come green and blue.
             Bitmap b = runLength(1, 2, -2, bytes({2, 1, 0, 0, 1, 2, 1, 3, 0, 1}));
             return b;
         }(),
         {red, red, green, blue}},
        {"Rle8RunsClippedAtTheRowEnd", runLength(1, 2, 1, bytes({5, 4, 0, 1})), {white, white}},
        {"Rle8EndsWithItsLastRow", runLength(1, 2, 1, bytes({2, 3})), {blue, blue}},
        {"Rle8IndexPastPalette",
         runLength(1, 2, 1, bytes({1, 4, 1, 200, 0, 1})),
         {white, black},
         false,
         true},
        {"Rle4EveryEscape",
         runLength(2, 5, 3,
                   bytes({5,      0x12, 0, 0, /**/ 0, 5, 0x34, 0x12, 0x30, 0, 0, 0, /**/ 0, 2, 2, 0,
                          /**/ 2, 0x41, 0, 1})),
         {0x102030, 0x102030, white, red, 0x102030, //
          blue, white, red, green, blue,            //
          red, green, red, green, red}},
    };
}

class BitmapLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(BitmapLayoutTest, ReadsEveryPixel) {
    const LayoutCase& c = GetParam();
    const Picture picture = decode(bitmapFile(c.bitmap));
    EXPECT_EQ(picture.width, c.bitmap.width);
    // A top-down file declares -2 rows, but the reader must report 2.
    EXPECT_EQ(picture.height, std::abs(c.bitmap.height));
    // Stops the test on a wrong count, since the loop below indexes both lists by the expected
    // length.
    ASSERT_EQ(picture.pixels.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(picture.pixels[i], c.expected[i])
            << std::hex << "pixel " << std::dec << i % std::size_t(picture.width) << ", "
            << i / std::size_t(picture.width);
    EXPECT_EQ(picture.notes.alphaIgnored, c.alphaIgnored);
    EXPECT_EQ(picture.notes.indicesPastPalette, c.indicesPastPalette);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapLayoutTest, testing::ValuesIn(layoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Both pixels have 0xFF in their alpha byte, so ignoring it loses nothing. The note is for files
// where some pixel is less than opaque.
TEST(BitmapReaderTest, AnOpaqueAlphaChannelIsNothingToNote) {
    const Picture picture = decode(bitmapFile(withMasks(plain(32, {{0xFFFF0000, 0xFF00FF00}}, 1), 3,
                                                        {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 56)));
    EXPECT_EQ(picture.pixels, (std::vector<std::uint32_t>{red, green}));
    EXPECT_FALSE(picture.notes.alphaIgnored);
}

// Where a Windows header keeps its alpha mask, an OS/2 2.x header keeps a size of its own.
TEST(BitmapReaderTest, AnOs2HeaderHasNoAlphaMask) {
    std::string file = bitmapFile(withHeader(plain(32, {{0x80FF0000, 0x0000FF00}}, 1), 64));
    // The mask would sit 52 bytes into the header: 40 bytes of fields and three 4-byte colour
    // masks. The file header adds 14 before it. The bytes are 0xFF000000 with the lowest first,
    // and the pixels' top bytes are 0x80 and 0, so a reader that took this for a mask would set
    // alphaIgnored.
    file.replace(14 + 52, 4, bytes({0, 0, 0, 0xFF}));
    const Picture picture = decode(file);
    EXPECT_EQ(picture.pixels, (std::vector<std::uint32_t>{red, green}));
    EXPECT_FALSE(picture.notes.alphaIgnored);
}

TEST(BitmapReaderTest, TellsThePaletteLength) {
    EXPECT_EQ(decode(bitmapFile(paletted(8, {red, green, blue}, indices))).notes.paletteSize, 3);
    EXPECT_EQ(decode(bitmapFile(plain(24, fourColours))).notes.paletteSize, 0);
}

TEST(BitmapReaderTest, ReadsTheResolution) {
    const std::string file = bitmapFile(plain(24, fourColours));
    MemoryBytes bytes(file);
    const BitmapReader reader(bytes);
    // bitmapFile writes these two values in every header but the core one. They differ so that
    // swapped axes show, and they must be available without reading any pixels.
    EXPECT_EQ(reader.dotsPerMeterX(), 2835);
    EXPECT_EQ(reader.dotsPerMeterY(), 3780);
}

TEST(BitmapReaderTest, ThePixelLimitCountsPixels) {
    // 100 * 30 is 3000 pixels, so a limit of 3000 still admits the picture and 2999 refuses it.
    // The codes are just an end of bitmap, which leaves every pixel at the first colour and keeps
    // the file tiny: the limit concerns the declared size, not the bytes.
    Bitmap b = runLength(1, 100, 30, bytes({0, 1}));
    EXPECT_EQ(decode(bitmapFile(b), 3000).pixels.size(), 3000u);
    EXPECT_EQ(messageOf(bitmapFile(b), 2999), "Bitmap image is not valid");
}

struct DamageCase {
    const char* name;
    std::string file;
    const char* message;
};

// The first message is expected where the file ends before the data it promises, the second where
// a header value is itself unacceptable.
constexpr const char* cutShort = "Stream read error";
constexpr const char* notValid = "Bitmap image is not valid";

// Works on its own copy, so one base bitmap serves many cases. The pixel bytes stay as they were
// packed: changing the width, height or bit count alters only what the header claims about them.
template <typename Change> std::string changed(Bitmap b, Change change) {
    change(b);
    return bitmapFile(b);
}

// Overwrites four bytes of a finished file, lowest byte first. The huge header size needs this,
// because bitmapFile would resize its header to nearly 4 GiB to honour such a value.
std::string patched32(std::string file, std::size_t at, std::uint32_t value) {
    std::string bytes;
    put32(bytes, value);
    return file.replace(at, 4, bytes);
}

// The length must not exceed the file's, or resize would append zeros instead of cutting.
std::string cut(std::string file, std::size_t length) {
    file.resize(length);
    return file;
}

// Each case breaks one thing in a file that is otherwise readable, so the message can be traced to
// it. The cuts follow the layout: 14 bytes of file header, 40 of info header, then masks or
// palette, then pixels. Thus 14 + 40 + 6 ends within the second mask or palette entry. Cutting 5
// bytes from the pixels takes 3 real ones besides the 2 of padding, which alone may be absent.
std::vector<DamageCase> damageCases() {
    const Bitmap rgb = plain(24, fourColours);
    const Bitmap pal = paletted(8, palette4, indices);
    const Bitmap fields = withMasks(plain(16, {{0xFFFF, 0}}, 1), 3, {0xF800, 0x07E0, 0x001F});
    // A row of four red pixels, then an absolute run of three and its padding byte. Without the
    // last 2 bytes the end of bitmap is gone while the top row still lacks a pixel, so more codes
    // are needed. Without the last 4, the run has just two of its three indices.
    const Bitmap rle = runLength(1, 4, 2, bytes({4, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}));
    const std::string file = bitmapFile(rgb);
    return {
        {"CutInTheFileHeader", cut(file, 13), cutShort},
        {"NotBitmap", "GIF89a" + std::string(60, '\0'), notValid},
        {"CutInTheHeaderSize", cut(file, 16), cutShort},
        {"CutInTheInfoHeader", cut(file, 40), cutShort},
        {"CutInTheMasks", cut(bitmapFile(fields), 14 + 40 + 6), cutShort},
        {"CutInThePalette", cut(bitmapFile(pal), 14 + 40 + 6), cutShort},
        {"CutInThePixels", cut(file, file.size() - 5), cutShort},
        {"CutInTheFirstRow", cut(file, 14 + 40 + 1), cutShort},
        {"CutInTheRunLengthCodes", cut(bitmapFile(rle), bitmapFile(rle).size() - 2), cutShort},
        {"CutInAnAbsoluteRun", cut(bitmapFile(rle), bitmapFile(rle).size() - 4), cutShort},
        {"CutInADelta",
         changed(rle,
                 [](Bitmap& b) {
                     // A delta takes two more bytes, across and up; here the file ends after the
                     // first.
                     b.pixels = bytes({0, 2, 1});
                 }),
         cutShort},
        {"OffsetPastTheEnd", changed(rgb, [](Bitmap& b) { b.offset = 0x7FFFFFFF; }), cutShort},
        {"OffsetWithinTheHeaders", changed(rgb, [](Bitmap& b) { b.offset = 20; }), notValid},
        {"OffsetWithinTheMasks", changed(fields, [](Bitmap& b) { b.offset = 14 + 40 + 4; }),
         notValid},
        {"UnknownHeaderSize", changed(rgb, [](Bitmap& b) { b.headerSize = 100; }), notValid},
        {"HugeHeaderSize", patched32(file, 14, 0xFFFFFFF0), notValid},
        {"JpegCompression", changed(rgb, [](Bitmap& b) { b.compression = 4; }), notValid},
        {"UnknownCompression", changed(rgb, [](Bitmap& b) { b.compression = 7; }), notValid},
        {"Os2HuffmanCompression",
         changed(pal, [](Bitmap& b) { b.headerSize = 64, b.compression = 3, b.bitCount = 1; }),
         notValid},
        {"Rle8OfFourBits", changed(rle, [](Bitmap& b) { b.bitCount = 4; }), notValid},
        {"BitFieldsOf24Bits", changed(rgb, [](Bitmap& b) { b.compression = 3; }), notValid},
        {"NoBits", changed(rgb, [](Bitmap& b) { b.bitCount = 0; }), notValid},
        {"ThreeBits", changed(rgb, [](Bitmap& b) { b.bitCount = 3; }), notValid},
        {"SixtyFourBits", changed(rgb, [](Bitmap& b) { b.bitCount = 64; }), notValid},
        {"SixteenBitsInACoreHeader",
         changed(rgb, [](Bitmap& b) { b.headerSize = 12, b.bitCount = 16; }), notValid},
        {"TwoPlanes", changed(rgb, [](Bitmap& b) { b.planes = 2; }), notValid},
        {"ZeroWidth", changed(rgb, [](Bitmap& b) { b.width = 0; }), notValid},
        {"NegativeWidth", changed(rgb, [](Bitmap& b) { b.width = -2; }), notValid},
        {"ZeroHeight", changed(rgb, [](Bitmap& b) { b.height = 0; }), notValid},
        {"LowestHeight",
         changed(rgb, [](Bitmap& b) { b.height = std::numeric_limits<std::int32_t>::min(); }),
         notValid},
        {"AbsurdSize", changed(rgb, [](Bitmap& b) { b.width = b.height = 2'000'000; }), notValid},
        // Declared within the limit, but the file cannot hold its rows: refused before the
        // picture is made.
        {"LargeSizeSmallFile", changed(rgb, [](Bitmap& b) { b.width = b.height = 10'000; }),
         cutShort},
        {"MaskWithAGap",
         changed(fields,
                 [](Bitmap& b) {
                     // Red becomes 0xF400, bits 12 to 15 and bit 10 with a hole at bit 11. Bit 10
                     // is taken from green, leaving 0x03E0, so that the masks do not overlap and
                     // the hole is the only fault.
                     b.masks = {0xF000 | 0x0400, 0x07E0 & ~0x0400u, 0x1F};
                 }),
         notValid},
        {"MaskPastThePixel",
         changed(fields,
                 [](Bitmap& b) {
                     // Bits 16 to 20 lie above a 16-bit pixel, so this channel could never be
                     // read.
                     b.masks = {0x1F0000, 0x07E0, 0x001F};
                 }),
         notValid},
    };
}

class BitmapDamageTest : public testing::TestWithParam<DamageCase> {};

// Compares the whole message, so a file refused for another reason, or read without complaint,
// fails the case.
TEST_P(BitmapDamageTest, FailsWithThePlatformsMessage) {
    EXPECT_EQ(messageOf(GetParam().file), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Damage, BitmapDamageTest, testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
