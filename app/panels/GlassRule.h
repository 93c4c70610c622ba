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

} // namespace GlassRule
