#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

// The colours a button picture can hold: the magenta key first, the tile's yellow, black ink, then
// the blends that antialiasing makes between them.
QList<QRgb> buttonPalette();

// Up to maxColours colours that represent the opaque and half-transparent pixels of image, chosen
// by median cut; entry 0 is left for fully transparent pixels.
QList<QRgb> adaptivePalette(const QImage& image, int maxColours);

// image as an 8-bit palette image over palette, each pixel taking its nearest entry without
// dithering. Only a pixel of exactly palette[0] takes entry 0, so the key colour never creeps into
// the drawing; worstError receives the largest channel distance of any mapping.
QImage toIndexed(const QImage& image, const QList<QRgb>& palette, int* worstError = nullptr);
