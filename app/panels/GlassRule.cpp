#include "app/panels/GlassRule.h"

#include <array>
#include <cmath>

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

} // namespace

bool ditherKeepsPixel(int x, int y, int t) {
    const int keptCells = int(std::lround(t * 63.0 / 255.0));
    return bayer8[y & 7][x & 7] < keptCells;
}

void apply(QImage& picture, QRgb glassColour, int translucency) {
    if (translucency >= 255)
        return;
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture.convertTo(QImage::Format_RGB32);
    std::array<std::uint8_t, 256> red{}, green{}, blue{};
    for (int v = 0; v < 256; ++v) {
        red[v] = std::uint8_t(channel(v, qRed(glassColour), translucency));
        green[v] = std::uint8_t(channel(v, qGreen(glassColour), translucency));
        blue[v] = std::uint8_t(channel(v, qBlue(glassColour), translucency));
    }
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgb(red[qRed(pixel)], green[qGreen(pixel)], blue[qBlue(pixel)]);
        }
    }
}

} // namespace GlassRule
