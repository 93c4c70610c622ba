/*
 * Does the album's arithmetic between three numberings: pages and slots from 1, photos from
 * FirstPhoto, description lines from 0. SetDefaults comes before SetPhotoCount, which divides by
 * PhotosPerPage. SelectSlot turns the current page and a slot into the current photo, which the
 * zoom steps, arrows and description index then use.
 */
#include "content/AlbumModel.h"

#include "content/Catalogue.h"

#include <algorithm>

namespace content {

void AlbumModel::SetDefaults() {
    FirstPhoto = kFirstPhoto;
    PhotoCount = kPhotoCount;
    PhotosPerPage = kPhotosPerPage;
    PageCount = kPageCount;
    CurrentPage = 1;
    CurrentPhoto = -1;
}

void AlbumModel::SetPhotoCount(std::int32_t count) {
    PhotoCount = count;
    // Rounds up so that a part-filled last page counts: 50 photos at 15 a page give 64 / 15 = 4
    // pages.
    PageCount = (count + PhotosPerPage - 1) / PhotosPerPage;
}

std::int32_t AlbumModel::SlotPhoto(std::int32_t page, std::int32_t slot) const {
    return (page - 1) * PhotosPerPage + FirstPhoto + slot - 1;
}

std::int32_t AlbumModel::SlotDescriptionIndex(std::int32_t slot) const {
    return (CurrentPage - 1) * PhotosPerPage + slot - 1;
}

std::int32_t AlbumModel::ZoomDescriptionIndex() const {
    return CurrentPhoto - FirstPhoto;
}

std::size_t AlbumModel::DescriptionLinesAsked() const {
    // The zoom view's photos all lie on some page.
    return static_cast<std::size_t>(std::max(PageCount * PhotosPerPage, PhotoCount));
}

std::optional<std::string_view> AlbumModel::DescriptionLine(std::int32_t index) const {
    // With the defaults and no photo opened, the zoom index is -1 - 185 = -186; it must be caught
    // before the cast makes it huge.
    if (index < 0 || static_cast<std::size_t>(index) >= Descriptions.size()) {
        return std::nullopt;
    }
    return Descriptions[static_cast<std::size_t>(index)];
}

ArrowVisibility AlbumModel::AlbumArrows(std::int32_t page) const {
    return {page > 1, page < PageCount};
}

ArrowVisibility AlbumModel::ZoomArrows() const {
    return {CurrentPhoto > FirstPhoto, CurrentPhoto < FirstPhoto + PhotoCount - 1};
}

void AlbumModel::OpenAlbum() {
    CurrentPage = 1;
}

void AlbumModel::PageBack() {
    --CurrentPage;
}

void AlbumModel::PageNext() {
    ++CurrentPage;
}

bool AlbumModel::SelectSlot(std::int32_t slot) {
    // Stored before the test: a refused slot still leaves its number behind.
    CurrentPhoto = SlotPhoto(CurrentPage, slot);
    // On page 4 of the built-in catalogue slot 5 is photo 234, the last, and slot 6 gives 235:
    // false.
    return CurrentPhoto < FirstPhoto + PhotoCount;
}

void AlbumModel::ZoomBack() {
    --CurrentPhoto;
}

void AlbumModel::ZoomNext() {
    ++CurrentPhoto;
}

} // namespace content
