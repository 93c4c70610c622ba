#pragma once

#include <cstdint>

namespace content {

// The album's built-in catalogue: the photos it shows, numbered from the first, in pages of a
// fixed number of cells.
inline constexpr std::int32_t kFirstPhoto = 185;
inline constexpr std::int32_t kPhotoCount = 50;
inline constexpr std::int32_t kPhotosPerPage = 15;
inline constexpr std::int32_t kPageCount = (kPhotoCount + kPhotosPerPage - 1) / kPhotosPerPage;
inline constexpr std::int32_t kLastPhoto = kFirstPhoto + kPhotoCount - 1;

// A box the program draws pictures in, in the window's own pixels.
struct ViewBox {
    int width;
    int height;
};

// The cell of a thumbnail on an album page, and the zoom view.
inline constexpr ViewBox kThumbnailView{137, 105};
inline constexpr ViewBox kZoomView{641, 481};

// A picture button of the window: the main row's and the panels'.
inline constexpr ViewBox kButtonBox{52, 52};

// The window, which the background picture covers whole.
inline constexpr ViewBox kWindowBox{1024, 700};
// The largest screen made pictures are sized for: a shop window's 4K screen.
inline constexpr ViewBox kLargestScreen{3840, 2160};

// The scale of the window's design in full screen on the largest screen: the whole design fits.
inline constexpr double kLargestScale =
    static_cast<double>(kLargestScreen.width) / kWindowBox.width <
            static_cast<double>(kLargestScreen.height) / kWindowBox.height
        ? static_cast<double>(kLargestScreen.width) / kWindowBox.width
        : static_cast<double>(kLargestScreen.height) / kWindowBox.height;

} // namespace content
