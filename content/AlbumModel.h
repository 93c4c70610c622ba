#pragma once

#include "content/Descriptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace content {

// Which of a pair of navigation arrows are offered.
struct ArrowVisibility {
    bool back;
    bool next;

    friend bool operator==(const ArrowVisibility&, const ArrowVisibility&) = default;
};

// The album's catalogue, current page and current photo, with the arithmetic on them. The
// bounds hold because the caller offers a step only while its arrow is shown: the stepping
// commands test nothing.
class AlbumModel {
public:
    std::int32_t CurrentPhoto = 0;
    std::int32_t CurrentPage = 0;
    std::int32_t PageCount = 0;
    std::int32_t FirstPhoto = 0;
    std::int32_t PhotoCount = 0;
    std::int32_t PhotosPerPage = 0;
    DescriptionList Descriptions;

    // Sets the built-in catalogue, page 1 and no photo opened yet.
    void SetDefaults();
    // Makes the catalogue count photos from the first, in as many pages as they need.
    void SetPhotoCount(std::int32_t count);

    // Photo number shown by a slot (from 1) of a page (from 1).
    std::int32_t SlotPhoto(std::int32_t page, std::int32_t slot) const;
    // Description index of a slot of the current page.
    std::int32_t SlotDescriptionIndex(std::int32_t slot) const;
    // Description index of the current photo.
    std::int32_t ZoomDescriptionIndex() const;
    // How many description lines the album can ask for: one for each slot of every page.
    std::size_t DescriptionLinesAsked() const;
    // How much of a description line can ever show: far more than its box holds.
    static constexpr std::size_t kDescriptionBytesShown = 65536;
    // The description line at index, or nothing when the list has no such line; valid until
    // the list changes.
    std::optional<std::string_view> DescriptionLine(std::int32_t index) const;
    // Album arrows offered on a page.
    ArrowVisibility AlbumArrows(std::int32_t page) const;
    // Zoom arrows offered for the current photo.
    ArrowVisibility ZoomArrows() const;

    // Shows the first page.
    void OpenAlbum();
    // Steps to the previous page.
    void PageBack();
    // Steps to the next page.
    void PageNext();
    // Makes the slot's photo current; true when it lies within the catalogue.
    bool SelectSlot(std::int32_t slot);
    // Steps to the previous photo.
    void ZoomBack();
    // Steps to the next photo.
    void ZoomNext();
};

} // namespace content
