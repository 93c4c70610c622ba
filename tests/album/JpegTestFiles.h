#pragma once

#include <QImage>
#include <QRgb>
#include <cstdio>
#include <jpeglib.h>
#include <string>
#include <vector>

// How a test picture is compressed.
struct JpegEncoding {
    J_COLOR_SPACE space = JCS_RGB; // JCS_GRAYSCALE, JCS_RGB, JCS_CMYK or JCS_YCCK
    bool progressive = false;
    bool adobeMarker = true; // CMYK files only: libjpeg writes one unless told not to
    // The first component's sampling: 2 and 2 halve the others both ways, as cameras do.
    int horizontalSampling = 1;
    int verticalSampling = 1;
    int restartRows = 0; // block rows between restart markers; none when 0
};

// Raw pixels of a test picture: rows from the top, one byte per component.
struct RawPicture {
    int width = 0;
    int height = 0;
    int components = 3;
    std::vector<unsigned char> bytes;
};

// A 32 x 32 picture of four 16 x 16 quadrants (top-left, top-right, bottom-left, bottom-right),
// each given as its component bytes.
RawPicture quadrants(const std::vector<std::vector<unsigned char>>& colours);

// A picture of seeded random colours, hard to compress, so its file is mostly body.
RawPicture noise(int width, int height, int components = 3);

// The picture compressed at quality 100, with no chroma subsampling unless asked.
std::string encodeJpeg(const RawPicture& picture, const JpegEncoding& encoding = {});

// The file with the frame header's size fields changed to the given size.
std::string withDeclaredSize(std::string jpeg, int width, int height);

// The colour of the centre of each quadrant of a decoded picture.
std::vector<QRgb> quadrantCentres(const QImage& picture);

// Whether two colours differ by at most the tolerance in every channel.
bool closeColours(QRgb a, QRgb b, int tolerance = 3);
