#pragma once

#include <QImage>
#include <cstdint>

// How a glass panel darkens what lies beneath it: each colour channel is mixed with the glass
// colour by the translucency t, from 0 (the glass colour alone) to 255 (no glass at all).
namespace GlassRule {

// True-colour channel: ((g + 1)(255 - t) + (v + 1)(t + 1)) div 256 - 1.
constexpr int channel(int v, int g, int t) {
    return ((g + 1) * (255 - t) + (v + 1) * (t + 1)) / 256 - 1;
}

// Channel of `bits` bits (5, or 6 for green where the screen has it) on a 16-bit screen.
constexpr int channel16(int i, int g, int t, int bits) {
    const int levels = 1 << bits;
    const int e = bits == 6 ? t / 4 + 1 : t / 8 + 1;
    return ((g + 1) * (levels - e) + e * (i + 1)) / levels - 1;
}

// On a 256-colour screen: whether the pixel at (x, y) keeps what lies beneath (true) or takes
// the glass colour. round(t * 63 / 255) of the 64 cells of each 8 x 8 tile keep the pixel.
bool ditherKeepsPixel(int x, int y, int t);

// Lays true-colour glass of the colour and translucency over the picture, in place.
void apply(QImage& picture, QRgb glassColour, int translucency);

// The glass a screen of a depth shows.
enum class Form {
    TrueColour, // 24 or 32 bits
    Rgb565,     // 16 bits: 5-bit red and blue, 6-bit green
    Rgb555,     // 9 to 15 bits: 5-bit channels
    Dither,     // 8 bits or fewer
};

// The glass for a screen of depth bits per pixel.
Form formForDepth(int depth);

// Lays the glass over the picture as a screen of the depth shows it, in place. On a 16-bit
// screen the rule works on the picture's pixels as that screen holds them and leaves the
// picture in the screen's pixel format; the dither's tiles start at the picture's corner.
void apply(QImage& picture, QRgb glassColour, int translucency, int screenDepth);

} // namespace GlassRule
