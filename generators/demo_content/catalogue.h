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
    Scene scene;
    Mood mood;
    Season season;
    int variant; // composition choice within the scene
    bool portrait;
    const char* text; // UTF-8
    int number = 0;   // in the album: given by the entry's place in the catalogue
};

// The demo photos in number order, one for each photo of the album's catalogue.
std::span<const PhotoEntry> photoCatalogue();
