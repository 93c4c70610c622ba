#pragma once

#include "content/Catalogue.h"
#include "content/JpegWriter.h"

#include <QSize>
#include <functional>
#include <string>
#include <vector>

namespace make {

// A view's device pixels in full screen on the largest screen, each side rounded to the
// nearest: the sizes the photos and thumbnails are made at, so that they are drawn there pixel
// for pixel and everywhere else reduced.
constexpr QSize largestScreenPixels(content::ViewBox view) {
    return {int(view.width * content::kLargestScale + 0.5),
            int(view.height * content::kLargestScale + 0.5)};
}
inline constexpr QSize kThumbnailBox = largestScreenPixels(content::kThumbnailView);
inline constexpr QSize kPhotoBox = largestScreenPixels(content::kZoomView);
inline constexpr QSize kBackgroundSize{content::kWindowBox.width, content::kWindowBox.height};
// The larger background covers the whole largest screen, the design's place at its centre.
inline constexpr QSize kLargeBackgroundSize{content::kLargestScreen.width,
                                            content::kLargestScreen.height};
inline constexpr content::JpegSettings kJpegSettings{90, true};


struct MakeOptions {
    std::string source;             // the user's material
    std::string output;             // the presentation folder to make
    std::string programFolder;      // where vetrina and the demo content lie, ending in '/'
    bool replaceCharacters = false; // usual stand-ins for characters without Windows-1252 form
    bool firstPhotosOnly = false;   // more photos than the album holds: take the first ones
    std::string companyName = {};   // written on the made background; else the texts' own
    bool noCompanyName = false;     // nothing written on it
};

struct MakeResult {
    std::vector<std::string> errors;   // nothing was made, or what was made is not usable
    std::vector<std::string> warnings; // made, but the visitor sees something to know about
    std::vector<std::string> done;     // the summary of what was made
};

// Called from the working threads as photos are done; never at the same time twice.
using Progress = std::function<void(int done, int total)>;

// Makes the presentation folder from the source folder, which it never writes to; the same
// source always gives the same files.
MakeResult makePresentation(const MakeOptions& options, const Progress& progress = {});

// The folder's entries in the order people expect: runs of digits by their value, so
// "IMG_9" comes before "IMG_10"; otherwise byte by byte.
bool namesInOrder(const std::string& a, const std::string& b);

} // namespace make
