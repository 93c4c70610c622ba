#pragma once

#include <QRect>
#include <QSize>

// How a picture is laid into a view's area: scaled to the largest size that fits, centred.
struct PictureFit {
    QSize scaledSize; // the whole picture at the fitted scale, before clipping to the area
    QRect drawn;      // the part of the area the picture covers; empty when nothing is drawn
};

// Scales a picture of the given size into the area: the smaller of the two ratios, never below
// 1 %, each side rounded half to even and clipped to the area, centred with halves rounded down.
// A picture of at most 1 x 1 pixel is not drawn.
PictureFit fitPicture(QSize picture, QSize area);
