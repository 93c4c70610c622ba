#pragma once

#include <QPointF>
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

// The smallest of libjpeg's fast scales, in eighths (1, 2, 4 or 8), whose output of a picture of
// the given full size still covers the drawn size in both directions; libjpeg rounds a scaled
// side up. The sizes are in the pixels the picture is drawn in.
int coveringEighths(QSize picture, QSize drawn);

// The largest whole factor by which a picture of the given size may be reduced further and still
// cover the drawn size in both directions; 1 when it may not.
int coveringReduction(QSize picture, QSize drawn);

// The device pixels a rectangle covers whose corners fall on the given device positions (the
// top-left and the one past the bottom-right): each edge rounded half up, as the toolkit's raster
// painter fills a rectangle and clips a widget on a scaled screen.
QRect coveredDevicePixels(QPointF topLeft, QPointF bottomRight);
