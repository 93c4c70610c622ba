#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace content {

class RegularFile;

// A file that is no bitmap, or whose header the reader cannot make sense of.
class InvalidGraphicError : public std::runtime_error {
public:
    InvalidGraphicError() : std::runtime_error("Bitmap image is not valid") {}
};

// A file shorter than what its headers promise.
class StreamReadError : public std::runtime_error {
public:
    StreamReadError() : std::runtime_error("Stream read error") {}
};

// 100 megapixels bound one background to 400 MB of pixels, as for the photos.
inline constexpr std::int64_t bitmapPixelLimit = 100'000'000;

// Where the reader takes a file's bytes from, by position.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // The number of bytes the source holds.
    virtual std::int64_t size() const = 0;

    // Reads up to count bytes at offset; returns how many were read, fewer only at the end of
    // the bytes or when a read fails.
    virtual std::size_t readAt(std::int64_t offset, unsigned char* buffer, std::size_t count) = 0;
};

// The bytes of a file held in memory.
class MemoryBytes : public ByteSource {
public:
    explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
    std::int64_t size() const override { return std::int64_t(bytes_.size()); }
    std::size_t readAt(std::int64_t offset, unsigned char* buffer, std::size_t count) override;

private:
    std::string_view bytes_;
};

// The bytes of an open file, read as they are asked for.
class FileBytes : public ByteSource {
public:
    explicit FileBytes(RegularFile& file) : file_(file) {}
    std::int64_t size() const override;
    std::size_t readAt(std::int64_t offset, unsigned char* buffer, std::size_t count) override;

private:
    RegularFile& file_;
};

// What the reader saw in a picture that the picture itself no longer shows.
struct BitmapNotes {
    bool alphaIgnored = false;       // an alpha channel would have made some pixels see-through
    bool indicesPastPalette = false; // some pixels name colours past the palette, drawn black
    int paletteSize = 0;             // colours in the palette; 0 for pictures without one
};

// A Windows bitmap file of any layout: the core, OS/2 2.x and Windows headers up to the
// 124-byte one; 1, 2, 4 and 8 bits through a palette, 16 and 32 bits with the default or any
// contiguous bit-field masks, 24 bits, RLE8 and RLE4; rows bottom-up or top-down. Pixels come
// out opaque, 0xFFRRGGBB, every channel widened to 8 bits over its full range.
class BitmapReader {
public:
    // Reads the headers and the palette. Throws StreamReadError for a file cut short in them or
    // whose pixels would lie past its end, InvalidGraphicError for a file that does not start
    // with "BM" or whose headers describe no picture that can be read (an unknown layout, no
    // pixels, more than pixelLimit of them).
    explicit BitmapReader(ByteSource& source, std::int64_t pixelLimit = bitmapPixelLimit);

    int width() const { return width_; }
    int height() const { return height_; }
    std::int32_t dotsPerMeterX() const { return dotsPerMeterX_; }
    std::int32_t dotsPerMeterY() const { return dotsPerMeterY_; }

    // Decodes every pixel into rows top to bottom, stride pixels apart; every pixel is written.
    // Throws StreamReadError when the pixels run out or cannot be read.
    void readPixels(std::uint32_t* firstRow, std::ptrdiff_t stride);

    // Valid after readPixels.
    const BitmapNotes& notes() const { return notes_; }

private:
    // One colour channel of a 16- or 32-bit pixel.
    struct Channel {
        std::uint32_t mask = 0;
        int shift = 0;
        std::uint32_t max = 0; // the mask's value shifted down; 0 for a missing channel
        std::uint32_t widened(std::uint32_t pixel) const;
    };

    void readUncompressed(std::uint32_t* firstRow, std::ptrdiff_t stride);
    void readRunLength(std::uint32_t* firstRow, std::ptrdiff_t stride);
    void convertRow(const unsigned char* from, std::uint32_t* to);
    std::int64_t readMasks(const unsigned char* info, std::uint32_t infoSize, bool windows);
    void readPalette(std::int64_t paletteAt, std::uint32_t coloursUsed, std::int64_t entrySize);
    std::uint32_t colourOf(unsigned index);

    ByteSource& source_;
    int width_ = 0;
    int height_ = 0;
    bool topDown_ = false;
    int bitCount_ = 0;
    std::uint32_t compression_ = 0;
    std::int64_t pixelsAt_ = 0;
    std::int64_t rowBytes_ = 0;
    std::int32_t dotsPerMeterX_ = 0;
    std::int32_t dotsPerMeterY_ = 0;
    std::array<std::uint32_t, 256> palette_{}; // black past the file's palette
    std::array<Channel, 3> channels_{};
    std::uint32_t alphaMask_ = 0;
    bool allOpaque_ = true;
    unsigned coloursNeeded_ = 0; // one past the highest palette index seen
    BitmapNotes notes_;
};

} // namespace content
