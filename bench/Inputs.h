#pragma once

#include <QByteArray>
#include <string>

// The pictures and content folders the figures run over, made once and kept in the build folder.
namespace inputs {

// A camera-like picture: sky, hills, foliage-like texture and sensor grain.
struct PhotoKind {
    const char* name;
    int width;
    int height;
    bool progressive;
};

inline constexpr PhotoKind kPhoto24{"photo-24mp.jpg", 6000, 4000, false};
inline constexpr PhotoKind kPhoto24Progressive{"photo-24mp-progressive.jpg", 6000, 4000, true};
inline constexpr PhotoKind kPhoto12{"photo-12mp.jpg", 4000, 3000, false};
inline constexpr PhotoKind kPhoto24Portrait{"photo-24mp-portrait.jpg", 4000, 6000, false};
inline constexpr PhotoKind kPhoto12Portrait{"photo-12mp-portrait.jpg", 3000, 4000, false};
inline constexpr PhotoKind kPhotoVga{"photo-0.3mp.jpg", 640, 480, false};
inline constexpr PhotoKind kThumbnail{"thumbnail.jpg", 160, 120, false};

// Path of the picture, encoded on first use.
std::string photo(const PhotoKind& kind);

// The whole file, for the decoders that read from memory.
QByteArray bytes(const std::string& path);

// A program folder whose first album page holds a page of thumbnails of the given kind and whose
// first photo is the given photo, the 24-megapixel picture unless told; the rest is the demo
// content's (background, sounds, texts).
std::string contentFolder(const char* name, const PhotoKind& thumbnails,
                          const PhotoKind& firstPhoto = kPhoto24);

// A program folder as a visitor's camera fills it: every photo of the catalogue 24 megapixels
// (the second and every third after it upright, the rest lying, the third and every third after
// it 12 megapixels), every thumbnail a 12-megapixel photo.
std::string cameraFolder();

// A program folder whose every photo and thumbnail is a 24-megapixel progressive picture.
std::string progressiveFolder();

// The end-to-end visit's folder: the camera folder's photos; thumbnails of 12 megapixels, lying
// on the first page and upright on the second, so that each page's frame is its own.
std::string endToEndFolder();

// A program folder whose music is a steady tone of the given length, for the loop.
std::string loopFolder(int musicMilliseconds);

} // namespace inputs
