#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Hand-made bitmap files of any layout, for the reader's tests.
namespace bitmap_writer {

inline void put16(std::string& out, std::uint32_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

inline void put32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((value >> shift) & 0xFF));
}

inline std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int value : values)
        out.push_back(char(value));
    return out;
}

// Pixel values packed at the bit count, rows given top to bottom and stored in the file's order,
// each padded to 4 bytes.
inline std::string packRows(int bitCount, bool topDown,
                            std::vector<std::vector<std::uint32_t>> rows) {
    if (!topDown)
        std::reverse(rows.begin(), rows.end());
    std::string out;
    for (const auto& row : rows) {
        std::string packed;
        if (bitCount < 8) {
            packed.assign((row.size() * std::size_t(bitCount) + 7) / 8, '\0');
            for (std::size_t x = 0; x < row.size(); ++x) {
                const std::size_t bit = x * std::size_t(bitCount);
                packed[bit / 8] = char(packed[bit / 8] | row[x] << (8 - bitCount - bit % 8));
            }
        } else {
            for (std::uint32_t value : row)
                for (int shift = 0; shift < bitCount; shift += 8)
                    packed.push_back(char((value >> shift) & 0xFF));
        }
        packed.resize((packed.size() + 3) / 4 * 4, '\0');
        out += packed;
    }
    return out;
}

struct Bitmap {
    std::uint32_t headerSize = 40; // 12: core header; 16 to 64 but 40, 52, 56: OS/2 2.x
    std::int32_t width = 2;
    std::int32_t height = 2; // negative: rows stored top-down
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks = {};   // in the header from 52 bytes on, else after it
    std::vector<std::uint32_t> palette = {}; // 0xRRGGBB
    std::int64_t coloursUsed = -1;           // -1: the palette's length
    std::string pixels = {};                 // as stored
    std::uint32_t gap = 0;                   // bytes between the palette and the pixels
    std::int64_t offset = -1;                // -1: where the pixels are written
};

// The whole file.
inline std::string bitmapFile(const Bitmap& b) {
    std::string info;
    const bool core = b.headerSize == 12;
    put32(info, b.headerSize);
    if (core) {
        put16(info, std::uint32_t(b.width));
        put16(info, std::uint32_t(b.height));
        put16(info, b.planes);
        put16(info, b.bitCount);
    } else {
        put32(info, std::uint32_t(b.width));
        put32(info, std::uint32_t(b.height));
        put16(info, b.planes);
        put16(info, b.bitCount);
        put32(info, b.compression);
        put32(info, std::uint32_t(b.pixels.size()));
        put32(info, 2835);
        put32(info, 3780);
        put32(info, std::uint32_t(b.coloursUsed < 0 ? b.palette.size() : b.coloursUsed));
        put32(info, 0);
        const bool masksInHeader = b.headerSize >= 52 && b.headerSize != 64;
        if (masksInHeader)
            for (std::uint32_t mask : b.masks)
                put32(info, mask);
        info.resize(b.headerSize, '\0');
        if (!masksInHeader)
            for (std::uint32_t mask : b.masks)
                put32(info, mask);
    }
    for (std::uint32_t colour : b.palette) {
        info.push_back(char(colour & 0xFF));
        info.push_back(char((colour >> 8) & 0xFF));
        info.push_back(char((colour >> 16) & 0xFF));
        if (!core)
            info.push_back(char(0x7F)); // the reserved byte means nothing
    }
    info += std::string(b.gap, '\x55');
    const std::uint32_t offset =
        b.offset >= 0 ? std::uint32_t(b.offset) : 14 + std::uint32_t(info.size());
    std::string file = "BM";
    put32(file, 14 + std::uint32_t(info.size() + b.pixels.size()));
    put32(file, 0);
    put32(file, offset);
    return file + info + b.pixels;
}

} // namespace bitmap_writer
