#pragma once

#include <span>

// What a demo photo shows.
enum class Scene {
    Panorama,
    Vineyard,
    Grapes,
    Cellar,
    Bottles,
    Tasting,
    Harvest,
    Farmhouse,
    Cypresses,
    Olives
};

// The light of an outdoor photo; indoor scenes use it only for small accents.
enum class Mood { Morning, Noon, Evening, Mist, Cold, Storm };

// The time of year, which colours leaves, grass and fields.
enum class Season { Spring, Summer, Autumn, Winter };

// One photo of the album: its picture and its description come from the same row, so the
// text always tells what the picture shows.
struct PhotoEntry {
    int number;
    Scene scene;
    Mood mood;
    Season season;
    int variant; // composition choice within the scene
    bool portrait;
    const char* text; // UTF-8
};

inline constexpr int kFirstPhoto = 185;
inline constexpr int kPhotoCount = 50;

// The fifty demo photos in number order, 185 to 234.
std::span<const PhotoEntry> photoCatalogue();
