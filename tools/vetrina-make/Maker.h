#pragma once

#include "content/Catalogue.h"
#include "content/JpegWriter.h"

#include <QSize>
#include <functional>
#include <string>
#include <vector>

namespace make {

// Sizes written: twice the size at which the program draws them, the thumbnail cell and the
// zoom view, so that the program's half-scale decode averages four pixels into one.
inline constexpr QSize kThumbnailBox{2 * content::kThumbnailView.width,
                                     2 * content::kThumbnailView.height};
inline constexpr QSize kPhotoBox{2 * content::kZoomView.width, 2 * content::kZoomView.height};
inline constexpr QSize kBackgroundSize{1024, 700};
inline constexpr content::JpegSettings kJpegSettings{90, true};

struct MakeOptions {
    std::string source;             // the user's material
    std::string output;             // the presentation folder to make
    std::string programFolder;      // where vetrina and the demo content lie, ending in '/'
    bool replaceCharacters = false; // usual stand-ins for characters without Windows-1252 form
    bool firstPhotosOnly = false;   // more photos than the album holds: take the first ones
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
