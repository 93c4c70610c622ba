/*
 * Pure size arithmetic for fitting a picture into an area, choosing how far it can be reduced
 * while still covering its drawn size, and snapping edges to device pixels.
 */
#include "app/album/FitRule.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

PictureFit fitPicture(QSize picture, QSize area) {
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0 || (w <= 1 && h <= 1) || area.isEmpty())
        return {};

    // A 400 x 300 picture in 100 x 100 gets min(33.3, 25) = 25 %, so 100 x 75 at (0, 12). The 1 %
    // floor can exceed the area, hence the clipping below.
    const double scale =
        std::max(1.0, std::min(area.height() * 100.0 / h, area.width() * 100.0 / w));
    // nearbyint under the default rounding mode sends halves to the even neighbour.
    const QSize scaled(int(std::nearbyint(w * scale / 100)), int(std::nearbyint(h * scale / 100)));
    const QSize drawn = scaled.boundedTo(area);
    if (drawn.isEmpty())
        return {scaled, {}};
    const QPoint origin((area.width() - drawn.width()) / 2, (area.height() - drawn.height()) / 2);
    return {scaled, QRect(origin, drawn)};
}

int coveringEighths(QSize picture, QSize drawn) {
    for (const int eighths : {1, 2, 4}) {
        // Adding 7 rounds up; 64 bits keep the product from overflowing. For 1000 x 800 drawn at
        // 137 x 105, one eighth gives 125 columns, too few, so 2 is returned.
        const auto scaled = [eighths](int side) { return (std::int64_t(side) * eighths + 7) / 8; };
        if (scaled(picture.width()) >= drawn.width() && scaled(picture.height()) >= drawn.height())
            return eighths;
    }
    return 8;
}

int coveringReduction(QSize picture, QSize drawn) {
    // Even an empty drawn rectangle keeps one pixel, so that a decoded picture is never empty.
    const int factor = std::min(picture.width() / std::max(1, drawn.width()),
                                picture.height() / std::max(1, drawn.height()));
    return std::max(1, factor);
}

QRect coveredDevicePixels(QPointF topLeft, QPointF bottomRight) {
    // Floor, unlike a plain cast, also rounds negative positions consistently. QRect's corner is
    // inclusive, hence the - 1: a right edge at 10.5 rounds to 11, making column 10 the last.
    const auto edge = [](double device) { return int(std::floor(device + 0.5)); };
    return QRect(QPoint(edge(topLeft.x()), edge(topLeft.y())),
                 QPoint(edge(bottomRight.x()) - 1, edge(bottomRight.y()) - 1));
}
