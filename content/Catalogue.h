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

// The window's design, and the largest screen the program fills: pictures are made for the
// design scaled to fit that screen.
inline constexpr ViewBox kDesignSize{1024, 700};
inline constexpr ViewBox kLargestScreen{3840, 2160};

// The scale of the design in full screen on the largest screen: the whole design fits.
inline constexpr double kLargestScale =
    static_cast<double>(kLargestScreen.width) / kDesignSize.width <
            static_cast<double>(kLargestScreen.height) / kDesignSize.height
        ? static_cast<double>(kLargestScreen.width) / kDesignSize.width
        : static_cast<double>(kLargestScreen.height) / kDesignSize.height;

// The larger background variant covers the whole largest screen; the design's place in it is
// the centred box of the design at the largest scale (3160 x 2160), the picture around it
// continuing the background.
inline constexpr ViewBox kLargeBackgroundSize = kLargestScreen;
struct PlaceBox {
    int x;
    int y;
    int width;
    int height;
};
constexpr PlaceBox largeBackgroundDesignPlace() {
    const int width = static_cast<int>(kDesignSize.width * kLargestScale + 0.5);
    const int height = static_cast<int>(kDesignSize.height * kLargestScale + 0.5);
    return {(kLargeBackgroundSize.width - width) / 2, (kLargeBackgroundSize.height - height) / 2,
            width, height};
}
static_assert(largeBackgroundDesignPlace().width == 3160);
static_assert(largeBackgroundDesignPlace().height == 2160);

} // namespace content
