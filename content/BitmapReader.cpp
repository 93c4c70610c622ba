/*
 * Decodes BMP data from a ByteSource into 32-bit pixels with alpha in the top byte, always written
 * as opaque. The constructor reads and checks everything before the pixels: headers, then colour
 * masks, then palette, each placed by the one before it. readPixels relies on that state and picks
 * the run-length or the row-by-row path; both send palette indices through colourOf, whose record
 * feeds the notes set at the end. Data that ends too early raises StreamReadError, while a header
 * that breaks the format's rules or the pixel limit raises InvalidGraphicError.
 */
#include "content/BitmapReader.h"

#include "content/RegularFile.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

namespace content {

namespace {

constexpr std::int64_t fileHeaderSize = 14;
// Sizes the constructor's header buffer, so every header size accepted there must fit within it.
constexpr std::size_t largestInfoHeader = 124;
constexpr std::size_t coreHeaderSize = 12;

// Numbers as stored in the header; the constructor refuses any other.
enum Compression : std::uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    AlphaBitFields = 6,
};

// Builds the little-endian value byte by byte, so neither the host's byte order nor the pointer's
// alignment matters.
std::uint16_t read16(const unsigned char* bytes) {
    return std::uint16_t(bytes[0] | bytes[1] << 8);
}

std::uint32_t read32(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// Turns a short read into an exception, so callers may use the whole buffer without testing a
// count.
void readExactly(ByteSource& source, std::int64_t offset, unsigned char* buffer,
                 std::size_t count) {
    if (source.readAt(offset, buffer, count) != count)
        throw StreamReadError();
}

// One run of set bits, or none at all.
bool contiguous(std::uint32_t mask) {
    // Must come first: a zero mask has 32 trailing zeros, and shifting by 32 is undefined.
    if (mask == 0)
        return true;
    // Moved down to bit 0, an unbroken run shares no bit with its successor: 0x7C00 becomes 0x1F,
    // and 0x1F & 0x20 is 0. A broken 0x5 fails, since 0x5 & 0x6 is 4.
    const std::uint32_t low = mask >> std::countr_zero(mask);
    return (low & (low + 1)) == 0;
}

constexpr std::uint32_t opaque = 0xFF000000;

// The file's bytes from one position on, handed out one at a time.
class ByteStream {
public:
    ByteStream(ByteSource& source, std::int64_t from)
        : source_(source), next_(from), buffer_(65536) {}

    // The next byte; -1 at the end of the bytes.
    int next() {
        // Refills only when the buffer is used up. A source that delivers nothing counts as the
        // end, whether it is finished or failed to read.
        if (at_ == filled_) {
            filled_ = source_.readAt(next_, buffer_.data(), buffer_.size());
            next_ += std::int64_t(filled_);
            at_ = 0;
            if (filled_ == 0)
                return -1;
        }
        return buffer_[at_++];
    }

    // The next byte, which must be there.
    unsigned need() {
        const int byte = next();
        if (byte < 0)
            throw StreamReadError();
        return unsigned(byte);
    }

private:
    ByteSource& source_;
    std::int64_t next_;
    std::vector<unsigned char> buffer_;
    std::size_t filled_ = 0;
    std::size_t at_ = 0;
};

} // namespace

std::size_t MemoryBytes::readAt(std::int64_t offset, unsigned char* buffer, std::size_t count) {
    // Checked before the subtraction below, which would wrap around for an offset past the end.
    if (offset < 0 || offset >= size())
        return 0;
    const std::size_t taken = std::min(count, bytes_.size() - std::size_t(offset));
    std::memcpy(buffer, bytes_.data() + offset, taken);
    return taken;
}

std::int64_t FileBytes::size() const {
    return file_.size();
}

std::size_t FileBytes::readAt(std::int64_t offset, unsigned char* buffer, std::size_t count) {
    if (file_.seek(offset, SEEK_SET) != offset)
        return 0;
    std::size_t taken = 0;
    // One read may deliver less than asked, so it repeats until the count is met, the file ends or
    // a read fails; the caller sees the last two as a short count.
    while (taken < count) {
        const long long got = file_.read(reinterpret_cast<char*>(buffer) + taken, count - taken);
        if (got <= 0)
            break;
        taken += std::size_t(got);
    }
    return taken;
}

std::uint32_t BitmapReader::Channel::widened(std::uint32_t pixel) const {
    if (max == 0)
        return 0;
    // For a 5-bit channel, max is 31: level 16 becomes (4080 + 15) / 31 = 132 and level 31 becomes
    // 255. The product below is 64 bits wide because a mask may cover all 32 bits.
    const std::uint32_t value = (pixel & mask) >> shift;
    if (max == 255)
        return value;
    // Rounded to the nearest level, so that a full channel of any width reads 255.
    return std::uint32_t((std::uint64_t(value) * 255 + max / 2) / max);
}

BitmapReader::BitmapReader(ByteSource& source, std::int64_t pixelLimit) : source_(source) {
    const std::int64_t size = source.size();
    if (size < fileHeaderSize)
        throw StreamReadError();
    unsigned char fileHeader[fileHeaderSize];
    readExactly(source, 0, fileHeader, sizeof fileHeader);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        throw InvalidGraphicError();
    pixelsAt_ = read32(fileHeader + 10);

    unsigned char info[largestInfoHeader] = {};
    // Only the size field at first, since it decides how many bytes the header has; the full
    // header is read once that size is accepted.
    readExactly(source, fileHeaderSize, info, 4);
    const std::uint32_t infoSize = read32(info);
    const bool core = infoSize == coreHeaderSize;
    const bool windows =
        infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124;
    // OS/2 2.x headers hold 16 to 64 bytes; the fields left out read as zero.
    const bool os2 = !windows && infoSize >= 16 && infoSize <= 64;
    if (!core && !windows && !os2)
        throw InvalidGraphicError();
    readExactly(source, fileHeaderSize, info, infoSize);

    int planes = 0;
    // Held in 64 bits so that the most negative 32-bit height can still be negated. A negative
    // height means the rows are stored from the top down.
    std::int64_t storedHeight = 0;
    if (core) {
        width_ = read16(info + 4);
        storedHeight = read16(info + 6);
        planes = read16(info + 8);
        bitCount_ = read16(info + 10);
    } else {
        width_ = std::int32_t(read32(info + 4));
        storedHeight = std::int32_t(read32(info + 8));
        planes = read16(info + 12);
        bitCount_ = read16(info + 14);
        compression_ = read32(info + 16);
        dotsPerMeterX_ = std::int32_t(read32(info + 24));
        dotsPerMeterY_ = std::int32_t(read32(info + 28));
    }
    topDown_ = storedHeight < 0;
    const std::int64_t height = topDown_ ? -storedHeight : storedHeight;
    // The area is compared with the limit in 64 bits, before the height is narrowed to int and
    // before any pixel is read.
    if (planes != 1 || width_ <= 0 || height == 0 || std::int64_t(width_) * height > pixelLimit)
        throw InvalidGraphicError();
    height_ = int(height);

    bool validBits = false;
    switch (compression_) {
    case Rgb:
        validBits = bitCount_ == 1 || bitCount_ == 2 || bitCount_ == 4 || bitCount_ == 8 ||
                    bitCount_ == 24 || (!core && (bitCount_ == 16 || bitCount_ == 32));
        break;
    case Rle8:
        validBits = bitCount_ == 8;
        break;
    case Rle4:
        validBits = bitCount_ == 4;
        break;
    case BitFields:
    case AlphaBitFields:
        // The same numbers mean Huffman and RLE24 in OS/2 files, which no reader here knows.
        validBits = windows && (bitCount_ == 16 || bitCount_ == 32);
        break;
    default:
        break;
    }
    if (!validBits)
        throw InvalidGraphicError();

    const std::int64_t paletteAt = readMasks(info, infoSize, windows);
    // Pixels may not begin inside the headers or masks. This also keeps the room for the palette,
    // computed in readPalette, from being negative.
    if (pixelsAt_ < paletteAt)
        throw InvalidGraphicError();
    if (pixelsAt_ > size)
        throw StreamReadError();
    // Core headers have no colour count and use 3-byte entries; 0 asks for the full palette. A
    // short OS/2 header gives 0 as well, from the cleared buffer.
    if (bitCount_ <= 8)
        readPalette(paletteAt, core ? 0 : read32(info + 32), core ? 3 : 4);

    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits fill 15 bytes and occupy 16.
    rowBytes_ = (std::int64_t(width_) * bitCount_ + 31) / 32 * 4;
    // Run-length data has no length that follows from the picture's size, so its end is checked
    // while decoding.
    if (compression_ != Rle8 && compression_ != Rle4) {
        // The last row's padding may be left out; none of its pixels may.
        const std::int64_t lastRow = (std::int64_t(width_) * bitCount_ + 7) / 8;
        if (pixelsAt_ + (height_ - 1) * rowBytes_ + lastRow > size)
            throw StreamReadError();
    }
}

// Fills the three colour channels and the alpha mask, and returns where the palette would start,
// which moves on when masks follow the header: 14 + 40 + 12 = 66 for three of them.
std::int64_t BitmapReader::readMasks(const unsigned char* info, std::uint32_t infoSize,
                                     bool windows) {
    // Masks stand in the header from 52 bytes on, and after a 40-byte one.
    std::int64_t paletteAt = fileHeaderSize + infoSize;
    std::uint32_t masks[4] = {};
    if (compression_ == BitFields || compression_ == AlphaBitFields) {
        if (infoSize == 40) {
            const std::size_t count = compression_ == BitFields ? 3 : 4;
            unsigned char bytes[16];
            readExactly(source_, paletteAt, bytes, count * 4);
            for (std::size_t i = 0; i < count; ++i)
                masks[i] = read32(bytes + i * 4);
            paletteAt += std::int64_t(count) * 4;
        } else {
            // Stops at the header's end: 52 bytes hold three masks, and the fourth needs 56.
            for (std::size_t i = 0; i < 4 && 40 + i * 4 < infoSize; ++i)
                masks[i] = read32(info + 40 + i * 4);
        }
    } else if (bitCount_ == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bitCount_ == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    // Palette and 24-bit pixels use no channels, so the mask checks do not apply to them.
    if (bitCount_ != 16 && bitCount_ != 32)
        return paletteAt;

    // 32 bits are a case apart because shifting a 32-bit one by 32 is undefined. For 16 bits the
    // result is 0xFFFF, and a mask reaching beyond it is refused.
    const std::uint32_t inPixel =
        bitCount_ == 32 ? 0xFFFFFFFF : (std::uint32_t(1) << bitCount_) - 1;
    for (int i = 0; i < 3; ++i) {
        if (!contiguous(masks[i]) || (masks[i] & ~inPixel) != 0)
            throw InvalidGraphicError();
    }
    // A Windows header's alpha mask says what the bits beside the default colours hold.
    std::uint32_t alpha = masks[3];
    if (compression_ == Rgb && windows && infoSize >= 56)
        alpha = read32(info + 52);
    for (int i = 0; i < 3; ++i) {
        Channel& channel = channels_[std::size_t(i)];
        channel.mask = masks[i];
        // 0x7C00 gives shift 10 and max 31. An absent colour takes shift 0 to avoid a shift by 32,
        // and its max of 0 makes widened return 0.
        channel.shift = masks[i] == 0 ? 0 : std::countr_zero(masks[i]);
        channel.max = masks[i] >> channel.shift;
    }
    // Bits that also hold a colour are no alpha channel.
    alphaMask_ = alpha & inPixel & ~(masks[0] | masks[1] | masks[2]);
    return paletteAt;
}

void BitmapReader::readPalette(std::int64_t paletteAt, std::uint32_t coloursUsed,
                               std::int64_t entrySize) {
    // The number of colours an index can address, 256 for 8 bits; a larger count in the header is
    // cut to it.
    const std::uint32_t full = std::uint32_t(1) << bitCount_;
    std::uint32_t count = coloursUsed == 0 ? full : std::min(coloursUsed, full);
    // A palette shorter than its header says ends where the pixels begin.
    count = std::uint32_t(std::min<std::int64_t>(count, (pixelsAt_ - paletteAt) / entrySize));
    std::vector<unsigned char> entries(std::size_t(count * entrySize));
    readExactly(source_, paletteAt, entries.data(), entries.size());
    // Entries the file does not supply stay opaque black, so an index past its palette still has a
    // colour.
    palette_.fill(opaque);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Stored as blue, green, red; the fourth byte of longer entries is passed over.
        const unsigned char* entry = entries.data() + i * entrySize;
        palette_[i] =
            opaque | std::uint32_t(entry[2]) << 16 | std::uint32_t(entry[1]) << 8 | entry[0];
    }
    notes_.paletteSize = int(count);
}

// Remembers one more than the highest index used, which readPixels compares with the palette's
// size to report indices past its end.
std::uint32_t BitmapReader::colourOf(unsigned index) {
    coloursNeeded_ = std::max(coloursNeeded_, index + 1);
    return palette_[index];
}

// firstRow is the picture's top row whatever the file's order, and stride counts pixels, not
// bytes. The notes come last because decoding gathers what they report.
void BitmapReader::readPixels(std::uint32_t* firstRow, std::ptrdiff_t stride) {
    if (compression_ == Rle8 || compression_ == Rle4)
        readRunLength(firstRow, stride);
    else
        readUncompressed(firstRow, stride);
    notes_.alphaIgnored = alphaMask_ != 0 && !allOpaque_;
    notes_.indicesPastPalette = coloursNeeded_ > unsigned(notes_.paletteSize);
}

void BitmapReader::readUncompressed(std::uint32_t* firstRow, std::ptrdiff_t stride) {
    // A few rows at a time: one read for each row would cost more than its conversion.
    const int rowsPerRead = int(std::clamp<std::int64_t>(65536 / rowBytes_, 1, height_));
    const std::int64_t lastRow = (std::int64_t(width_) * bitCount_ + 7) / 8;
    std::vector<unsigned char> rows(std::size_t(rowBytes_ * rowsPerRead));
    for (int first = 0; first < height_; first += rowsPerRead) {
        const int count = std::min(rowsPerRead, height_ - first);
        std::int64_t bytes = count * rowBytes_;
        // Asks for no padding after the very last row, which the constructor allows to be absent;
        // asking for it would fail on such a file.
        if (first + count == height_)
            bytes = (count - 1) * rowBytes_ + lastRow;
        readExactly(source_, pixelsAt_ + first * rowBytes_, rows.data(), std::size_t(bytes));
        for (int i = 0; i < count; ++i) {
            const int fileRow = first + i;
            // Most significant for the usual bottom-up order: of 100 rows, file row 0 lands on row
            // 99.
            const int y = topDown_ ? fileRow : height_ - 1 - fileRow;
            convertRow(rows.data() + i * rowBytes_, firstRow + y * stride);
        }
    }
}

void BitmapReader::convertRow(const unsigned char* from, std::uint32_t* to) {
    const int width = width_;
    switch (bitCount_) {
    case 24:
        for (int x = 0; x < width; ++x, from += 3)
            to[x] = opaque | std::uint32_t(from[2]) << 16 | std::uint32_t(from[1]) << 8 | from[0];
        return;
    case 8:
        for (int x = 0; x < width; ++x)
            to[x] = colourOf(from[x]);
        return;
    case 1:
    case 2:
    case 4: {
        const int bits = bitCount_;
        const unsigned indexMask = (1u << bits) - 1;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel sits in the highest bits. With 2 bits, x = 5 starts at bit 10:
            // byte 1, shifted right by 8 - 2 - 2 = 4.
            const int bit = x * bits;
            to[x] = colourOf(unsigned(from[bit / 8] >> (8 - bits - bit % 8)) & indexMask);
        }
        return;
    }
    default:
        break;
    }
    // Here the pixel already has the output's layout, so the three channel conversions can be
    // skipped with the same result.
    const bool defaultLayout32 = bitCount_ == 32 && channels_[0].mask == 0xFF0000 &&
                                 channels_[1].mask == 0xFF00 && channels_[2].mask == 0xFF;
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel;
        if (bitCount_ == 32) {
            pixel = read32(from);
            from += 4;
        } else {
            pixel = read16(from);
            from += 2;
        }
        // One pixel with an incomplete alpha value clears this for good; with no alpha mask it
        // stays as it was.
        allOpaque_ = allOpaque_ && (pixel & alphaMask_) == alphaMask_;
        if (defaultLayout32)
            to[x] = opaque | (pixel & 0xFFFFFF);
        else
            to[x] = opaque | channels_[0].widened(pixel) << 16 | channels_[1].widened(pixel) << 8 |
                    channels_[2].widened(pixel);
    }
}

void BitmapReader::readRunLength(std::uint32_t* firstRow, std::ptrdiff_t stride) {
    // Pixels the runs skip show the palette's first colour.
    for (int y = 0; y < height_; ++y)
        std::fill_n(firstRow + y * stride, width_, palette_[0]);

    ByteStream bytes(source_, pixelsAt_);
    const bool four = compression_ == Rle4;
    std::int64_t x = 0;
    std::int64_t y = 0; // in the file's row order
    // Pixels beyond the right edge are dropped, yet x still advances. The row needs no test, since
    // the loop below decodes only while y is inside the picture.
    const auto put = [&](unsigned index) {
        if (x < width_)
            firstRow[(topDown_ ? y : height_ - 1 - y) * stride + x] = colourOf(index);
        ++x;
    };
    while (y < height_) {
        const int count = bytes.next();
        if (count < 0) {
            // A file may end without its end-of-bitmap code once its last row is complete.
            if (y == height_ - 1 && x >= width_)
                return;
            throw StreamReadError();
        }
        const unsigned code = bytes.need();
        if (count > 0) {
            // A run stops at the right edge instead of wrapping; only an end-of-line code or a
            // delta changes the row. Four-bit runs alternate two colours: count 3 with 0x5A gives
            // 5, A, 5.
            for (int i = 0; i < count && x < width_; ++i)
                put(four ? (i % 2 == 0 ? code >> 4 : code & 0xF) : code);
            continue;
        }
        switch (code) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return;
        case 2: // delta: right and up
            // A delta may lead outside the picture: past the right edge put drops the pixels, and
            // past the last row the loop ends.
            x += bytes.need();
            y += bytes.need();
            break;
        default: { // absolute run, padded to an even number of bytes
            // Five 4-bit pixels take 3 bytes. The last low half is unused, which the pixel count
            // detects, and the odd byte count means one padding byte follows.
            const unsigned byteCount = four ? (code + 1) / 2 : code;
            unsigned pixel = 0;
            for (unsigned i = 0; i < byteCount; ++i) {
                const unsigned byte = bytes.need();
                if (four) {
                    put(byte >> 4);
                    if (++pixel < code)
                        put(byte & 0xF);
                } else {
                    put(byte);
                }
                ++pixel;
            }
            // The padding must be consumed, or it would be taken for the next run's count and
            // shift every later code.
            if (byteCount % 2 != 0)
                bytes.need();
            break;
        }
        }
    }
}

} // namespace content
