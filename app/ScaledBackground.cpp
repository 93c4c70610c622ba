/*
 * Decodes the larger picture, resizes it until the design's place in it is as tall as the window
 * in device pixels, then cuts that part out.
 */
#include "app/ScaledBackground.h"

#include "app/album/JpegFile.h"
#include "content/ContentFolder.h"
#include "content/Errors.h"
#include "content/LargeBackground.h"

#include <cmath>

ScaledBackground loadScaledBackground(const std::string& path, qreal ratio) {
    if (ratio <= 1.0 || !content::isPresent(path))
        return {};
    QImage picture;
    try {
        if (loadJpegFile(path, picture) != JpegLoadResult::Loaded || picture.isNull())
            return {};
    } catch (const content::FileOpenError&) {
        // A file that is present but cannot be opened ends like an absent one, not in an
        // exception.
        return {};
    }
    const QSize design(std::lround(content::kWindowBox.width * ratio),
                       std::lround(content::kWindowBox.height * ratio));
    // The place's height alone sets the factor for both axes: a place 1400 high for a design 1050
    // high gives 0.75.
    const content::DesignPlace place = content::designPlaceIn(picture.width(), picture.height());
    // The design's place in the file is scaled to the window's device pixels exactly.
    const double scale = design.height() / place.height;
    const QSize whole(std::lround(picture.width() * scale), std::lround(picture.height() * scale));
    ScaledBackground background;
    background.whole = whole == picture.size()
                           ? picture
                           : picture.scaled(whole, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    background.designAt = QPoint(std::lround(place.left * scale), std::lround(place.top * scale));
    // copy() fills whatever lies beyond the picture's edge, so designPart has exactly the design's
    // size even where rounding overshoots.
    background.designPart = background.whole.copy(QRect(background.designAt, design));
    background.whole.setDevicePixelRatio(ratio);
    background.designPart.setDevicePixelRatio(ratio);
    return background;
}
