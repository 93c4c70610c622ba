#pragma once

#include "content/Catalogue.h"

#include <QRect>
#include <QString>

// The thumbnail board's grid and the zoom view's place.
namespace AlbumDesign {

// One view for each cell of a page.
inline constexpr int slotCount = content::kPhotosPerPage;
inline constexpr int columns = 5;
inline constexpr QSize slotSize{content::kThumbnailView.width, content::kThumbnailView.height};
inline constexpr QRect zoomBounds{80, 56, content::kZoomView.width, content::kZoomView.height};
inline constexpr const char* viewNamePrefix = "ImageEnView";
inline constexpr const char* noPhotoHint = "Seleziona una foto...";

// Name of a slot's view: the prefix followed by the slot number.
inline QString viewName(int slot) {
    return QString::fromLatin1(viewNamePrefix) + QString::number(slot);
}

// Where a slot (from 1) lies within the board's inner area: rows of five.
inline constexpr QRect slotBounds(int slot) {
    const int row = (slot - 1) / columns;
    const int column = (slot - 1) % columns;
    return {24 + 152 * column, 16 + 128 * row, slotSize.width(), slotSize.height()};
}

} // namespace AlbumDesign

// The slot number read back from a view's name: the characters after the prefix.
int slotOfViewName(const QString& name);
