#pragma once

#include <QSize>

// The main window's design: its size and the row of six picture buttons. The window binds each
// button to its handler and its member by name.
namespace MainWindowDesign {

inline constexpr QSize clientSize{1024, 700};
inline constexpr QSize buttonSize{52, 52};

struct PictureButton {
    const char* name;
    int left;
    int top;
    const char* picture; // resource path
    const char* hint;
};

inline constexpr PictureButton mainButtons[] = {
    {"ImgCompany", 160, 496, ":/pictures/company.png", "L'azienda"},
    {"ImgAlbum", 216, 496, ":/pictures/album.png", "Album fotografico"},
    {"ImgInfo", 272, 496, ":/pictures/info.png", "Informazioni e contatti"},
    {"ImgExit", 328, 496, ":/pictures/exit.png", "Esci"},
    {"ImgAudioOn", 868, 496, ":/pictures/audio_on.png", "Attiva l'audio"},
    {"ImgAudioOff", 924, 496, ":/pictures/audio_off.png", "Disattiva l'audio"},
};

inline constexpr const char* programIcon = ":/pictures/icon.png";

} // namespace MainWindowDesign
