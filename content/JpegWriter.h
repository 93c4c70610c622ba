#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace content {

// Rows of 8-bit red, green and blue, top row first.
struct RgbRows {
    const std::uint8_t* pixels;
    int width;
    int height;
    std::size_t bytesPerRow;
};

// How a picture is written; every file is JFIF with 4:2:0 chroma.
struct JpegSettings {
    int quality;               // 1 to 100
    bool fittedTables = false; // Huffman tables fitted to the picture: a smaller file
    int dotsPerInch = 0;       // 0: no resolution, only the pixels' square aspect
    bool progressive = false;  // in scans of rising detail, as some cameras write; else baseline
};

// Writes the picture as a JPEG file at path; an error text, empty on success.
std::string writeJpeg(const std::string& path, const RgbRows& picture,
                      const JpegSettings& settings);

} // namespace content
