#include "app/album/FitRule.h"

#include <algorithm>
#include <cmath>

PictureFit fitPicture(QSize picture, QSize area) {
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0 || (w <= 1 && h <= 1) || area.isEmpty())
        return {};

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
