#pragma once

#include <QImage>
#include <QPoint>
#include <string>

// The optional larger background, decoded for a window scaled by ratio: one device pixel of the
// picture to each device pixel of the screen. The design's own part of it replaces the enlarged
// bitmap inside the window; the rest covers the screen around the design in full screen.
struct ScaledBackground {
    QImage whole;      // at device pixels, its device pixel ratio set to the window's
    QPoint designAt;   // where the design's top-left corner lies in whole, in device pixels
    QImage designPart; // the window's part of whole, at the window's own device pixels

    bool isNull() const { return whole.isNull(); }
};

// Reads the larger background at path for a window of the design's size scaled by ratio; a null
// result where the file is absent or does not decode (the bitmap then serves, as without it).
ScaledBackground loadScaledBackground(const std::string& path, qreal ratio);
