/*
 * Darkens a picture in place by mixing each pixel with one glass colour, in arithmetic chosen by
 * the screen's depth. The four-argument apply picks a form and hands over to the true-colour mix,
 * the 16-bit lookup tables or the dither. Pixels are reached through scanLine as 32-bit or 16-bit
 * words, so each path first brings the picture to a format with that word size. Nothing is kept
 * between calls, and a translucency of 255 or more returns before the picture is touched or
 * converted.
 */
#include "app/panels/GlassRule.h"

#include <array>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace GlassRule {

namespace {

// Bayer order: the cells fill evenly, so any count of kept cells spreads across the tile.
constexpr std::array<std::array<int, 8>, 8> bayer8 = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// Red and blue share one 32-bit word without carrying into each other, green has its own.
void mixPixels(std::uint32_t* line, int count, QRgb glass, std::uint32_t keep,
               std::uint32_t cover) {
    // The glass's share is the same for the whole line, so it is multiplied once, outside the
    // loop.
    const std::uint32_t glassRedBlue = (glass & 0x00FF00FFu) * cover;
    const std::uint32_t glassGreen = (glass & 0x0000FF00u) * cover;
    for (int x = 0; x < count; ++x) {
        const std::uint32_t pixel = line[x];
        // keep and cover add up to 256, so a channel's sum is at most 255 * 256 = 65280 and blue
        // cannot spill into red 16 bits above. With t = 100, keep is 101: a channel of 200 under
        // black gives 20200, and the shift by 8 leaves 78.
        const std::uint32_t redBlue = ((pixel & 0x00FF00FFu) * keep + glassRedBlue) >> 8;
        const std::uint32_t green = ((pixel & 0x0000FF00u) * keep + glassGreen) >> 8;
        // The masks drop the fraction bits that the shift moved into the neighbouring channel's
        // place; alpha is forced to opaque.
        line[x] = 0xFF000000u | (redBlue & 0x00FF00FFu) | (green & 0x0000FF00u);
    }
}

#ifdef __SSE2__
// Four pixels at a time, one 16-bit lane per channel.
void mixLine(std::uint32_t* line, int count, QRgb glass, std::uint32_t keep, std::uint32_t cover) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepLanes = _mm_set1_epi16(short(keep));
    const __m128i glassPixel = _mm_unpacklo_epi8(_mm_set1_epi32(int(glass)), zero);
    // mullo keeps the low 16 bits of each product, which is the whole product here because it
    // never exceeds 65280.
    const __m128i glassLanes = _mm_mullo_epi16(glassPixel, _mm_set1_epi16(short(cover)));
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(line + x);
        const __m128i pixels = _mm_loadu_si128(at);
        // The shift must be the logical one: sums above 32767 have the top bit set, and an
        // arithmetic shift would take them for negative numbers.
        const __m128i low = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), keepLanes), glassLanes),
            8);
        const __m128i high = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), keepLanes), glassLanes),
            8);
        // After the shift each lane is at most 255, so the saturating pack changes no value. The
        // alpha lanes were mixed as well, and the OR overwrites them with 255.
        _mm_storeu_si128(at, _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
    // The 0 to 3 pixels left over go through the scalar version, which gives the same values, so
    // no seam shows at the line's end.
    mixPixels(line + x, count - x, glass, keep, cover);
}
#else
void mixLine(std::uint32_t* line, int count, QRgb glass, std::uint32_t keep, std::uint32_t cover) {
    mixPixels(line, count, glass, keep, cover);
}
#endif

// The rule on 16-bit pixels of the format: 5-bit red and blue, greenBits of green.
void applyHighColour(QImage& picture, QRgb glassColour, int translucency, QImage::Format format,
                     int greenBits) {
    // The pixels beneath as the screen holds them: Qt's own conversion, as when it draws there.
    picture.convertTo(format);
    // Red lies above 5 bits of blue and the green bits: it starts at bit 11 with 6-bit green and
    // at bit 10 with 5-bit green.
    const int redShift = 5 + greenBits;
    const int greenLevels = 1 << greenBits;
    std::array<std::uint16_t, 32> red{};
    std::array<std::uint16_t, 32> blue{};
    std::array<std::uint16_t, 64> green{};
    // Each table holds the mixed channel already shifted into place, so a pixel costs three
    // lookups. With t = 100 and black glass, the brightest red, 31, becomes (19 + 13 * 32) / 32 -
    // 1 = 12.
    for (int i = 0; i < 32; ++i) {
        red[i] = std::uint16_t(channel16(i, qRed(glassColour) >> 3, translucency, 5) << redShift);
        blue[i] = std::uint16_t(channel16(i, qBlue(glassColour) >> 3, translucency, 5));
    }
    // With 5-bit green only the first 32 entries are filled, and the mask greenLevels - 1 below
    // keeps lookups within them.
    for (int i = 0; i < greenLevels; ++i)
        green[i] = std::uint16_t(
            channel16(i, qGreen(glassColour) >> (8 - greenBits), translucency, greenBits) << 5);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<std::uint16_t*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint16_t pixel = line[x];
            line[x] = red[(pixel >> redShift) & 31] | green[(pixel >> 5) & (greenLevels - 1)] |
                      blue[pixel & 31];
        }
    }
}

void applyDither(QImage& picture, QRgb glassColour, int translucency) {
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture.convertTo(QImage::Format_RGB32);
    // The colour is made opaque because it is written straight into the pixels; the kept pixels
    // are left exactly as they were.
    const QRgb glass = 0xFF000000u | glassColour;
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (!ditherKeepsPixel(x, y, translucency))
                line[x] = glass;
        }
    }
}

} // namespace

// The tests run upwards, so a depth of 15 gives Rgb555, 16 alone gives Rgb565, and anything from
// 17 up counts as true colour.
Form formForDepth(int depth) {
    if (depth <= 8)
        return Form::Dither;
    if (depth < 16)
        return Form::Rgb555;
    if (depth == 16)
        return Form::Rgb565;
    return Form::TrueColour;
}

void apply(QImage& picture, QRgb glassColour, int translucency, int screenDepth) {
    if (translucency >= 255)
        return;
    switch (formForDepth(screenDepth)) {
    case Form::TrueColour:
        apply(picture, glassColour, translucency);
        break;
    case Form::Rgb565:
        applyHighColour(picture, glassColour, translucency, QImage::Format_RGB16, 6);
        break;
    case Form::Rgb555:
        applyHighColour(picture, glassColour, translucency, QImage::Format_RGB555, 5);
        break;
    case Form::Dither:
        applyDither(picture, glassColour, translucency);
        break;
    }
}

bool ditherKeepsPixel(int x, int y, int t) {
    // For t = 100 this is round(24.7) = 25, so cells 0 to 24 keep the pixel: (0, 0) holds 0 and is
    // kept, (1, 0) holds 32 and takes the glass. At 255 the count is only 63, so it is the early
    // return in apply that leaves such a picture whole.
    const int keptCells = int(std::lround(t * 63.0 / 255.0));
    return bayer8[y & 7][x & 7] < keptCells;
}

void apply(QImage& picture, QRgb glassColour, int translucency) {
    if (translucency >= 255)
        return;
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture.convertTo(QImage::Format_RGB32);
    // channel(v, g, t) is (v (t + 1) + g (255 - t)) div 256, and each sum stays below 65536.
    const std::uint32_t keep = std::uint32_t(translucency) + 1;
    // The return above also protects this unsigned subtraction, which would wrap for a
    // translucency over 255.
    const std::uint32_t cover = 255 - std::uint32_t(translucency);
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y)
        mixLine(reinterpret_cast<std::uint32_t*>(picture.scanLine(y)), width, glassColour, keep,
                cover);
}

} // namespace GlassRule
