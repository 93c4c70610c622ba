#pragma once

#include "content/Catalogue.h"

namespace content {

// Where the window's design lies in a larger background picture: the largest box of the
// window's proportions centred in it. The picture may reach past the design on either axis, to
// cover a screen of other proportions around it.
struct DesignPlace {
    double left;
    double top;
    double width;
    double height;
};

constexpr DesignPlace designPlaceIn(int pictureWidth, int pictureHeight) {
    const double byWidth = double(pictureWidth) / kWindowBox.width;
    const double byHeight = double(pictureHeight) / kWindowBox.height;
    const double scale = byWidth < byHeight ? byWidth : byHeight;
    const double width = kWindowBox.width * scale;
    const double height = kWindowBox.height * scale;
    return {(pictureWidth - width) / 2, (pictureHeight - height) / 2, width, height};
}

} // namespace content
