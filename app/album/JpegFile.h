#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

class DecodeHelpers;

// What a JPEG file load put into the picture.
enum class JpegLoadResult {
    Loaded,     // the whole file decoded cleanly
    Damaged,    // the file is damaged; the picture holds what decoded, rows not reached are grey
    NotDecoded, // nothing decoded (no start marker in the first 100 bytes, an unreadable header,
                // a picture too large even at an eighth, more progressive scans than its size
                // allows, or more coefficient memory than jpegDecoderMemory); the picture is left
                // as it was
};

// Above this many pixels a picture is decoded at the largest eighth of its size that fits.
// 100 megapixels holds any camera photo at full size and bounds one load to 400 MB of pixels.
inline constexpr std::int64_t jpegPixelLimit = 100'000'000;

// A load for a view. The fit rule lays the picture into the view at the size the file declares,
// but the picture is decoded at the smallest of libjpeg's scales 1/8, 1/4, 1/2 and 1 that still
// covers the drawn rectangle (unclipped), and where even an eighth is more than twice that,
// reduced further while its rows come: a picture costs what its view shows, whatever size its
// file declares.
struct JpegViewFit {
    QSize area;       // the view's area, in pixels
    QSize fullSize{}; // set by a load that decodes anything: the size the fit rule takes
};

// The most coefficient memory one decode may have. A progressive file keeps every coefficient of
// its picture, two bytes each: this holds a 32-megapixel one without chroma subsampling, or 64
// with it. A file that needs more is refused at once, before its memory is taken.
inline constexpr std::int64_t jpegDecoderMemory = 192LL * 1024 * 1024;

// The decodes under way share this much memory: a multi-scan file's coefficients and the picture
// being written. A decode waits until its share fits beside the others', or runs alone when it
// never would: one 24-megapixel progressive photo at a time, or two of 12.
inline constexpr std::int64_t jpegDecodeBudget = 96LL * 1024 * 1024;

// Decodes a file as JPEG whatever its name says, into a Format_RGB32 picture (grey, colour and
// CMYK alike), starting at the first FF D8 FF within its first 100 bytes: at full resolution,
// or for a view as JpegViewFit says. Throws content::FileOpenError when the file cannot be
// opened for reading (missing, a folder, no permission); decoding problems never raise and
// never print. Given helpers, a large picture is decoded in parts side by side, into the same
// pixels.
JpegLoadResult loadJpegFile(const std::string& path, QImage& picture,
                            std::int64_t pixelLimit = jpegPixelLimit,
                            DecodeHelpers* helpers = nullptr, JpegViewFit* fit = nullptr);

// Thrown by a load on a thread that gives way, when it gave up its decode for another's.
class JpegDecodeAbandoned : public std::exception {
public:
    const char* what() const noexcept override { return "decode given up for another"; }
};

// Decodes on the calling thread give way to the other threads': they wait for memory while
// another decode waits, and a multi-scan decode holding memory another waits for is given up
// (loadJpegFile throws JpegDecodeAbandoned). For threads whose work can be done again later.
void giveWayInJpegDecodes();

// Where a decoded picture's rows lie. libjpeg-turbo writes a row that starts on a 32-byte
// boundary with streaming stores, which bypass the cache: some 6 % slower for a picture that
// stays in the cache, and no faster for a large one on these machines. Every row therefore
// starts 16 bytes past such a boundary, rows a multiple of 32 bytes apart.
struct JpegRowLayout {
    static constexpr std::size_t alignment = 32;
    std::size_t stride; // bytes from one row to the next
    std::size_t offset; // of every row's start from an aligned address

    // Where the first row goes in memory with room for the rows and one alignment more.
    unsigned char* firstRow(unsigned char* memory) const;
};

// The layout of rows of the given length in bytes.
JpegRowLayout jpegRowLayout(std::size_t rowBytes);
