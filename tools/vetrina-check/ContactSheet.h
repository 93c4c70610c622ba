#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <string>

namespace content {
class AlbumModel;
}

namespace check {

// Size of the contact sheet of an album: its pages in rows of two, each page a board of its
// cells with the photo's number and description under each.
QSize contactSheetSize(const content::AlbumModel& album);

// Where the picture of a cell (slot 1 to the album's photos per page) of a page lies on the
// sheet; it has the size of the album's cells.
QRect contactSheetSlot(const content::AlbumModel& album, int page, int slot);

// Draws every album page of the content folder (ending in its separator) as the program fills
// it, each thumbnail by the fit rule in its cell, under it the photo's number and the
// description line the album shows for it. Needs a QApplication.
QImage renderContactSheet(const std::string& folder);

} // namespace check
