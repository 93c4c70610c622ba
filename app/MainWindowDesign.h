/*
 * Binds each picture button's place, picture and hint to a control and a click method of TFrmMain.
 * Both are named by member pointers, so the table is a compile-time constant that needs no window,
 * and a row takes effect only when applied to an instance.
 */
#pragma once

#include "app/MainWindow.h"

#include <QSize>

// The main window's design: its size and the row of six picture buttons.
namespace MainWindowDesign {

inline constexpr QSize clientSize{1024, 700};
inline constexpr QSize buttonSize{52, 52};

struct PictureButton {
    const char* name;
    ImageControl* TFrmMain::*control;
    int left;
    int top;
    const char* picture; // resource path
    const char* hint;
    void (TFrmMain::*onClick)();
};

// Buttons within a group stand 56 pixels apart, the 52-pixel width plus a gap of 4; the last ends
// at 924 + 52 = 976, inside the 1024-pixel client width.
inline constexpr PictureButton mainButtons[] = {
    {"ImgCompany", &TFrmMain::ImgCompany, 160, 496, ":/pictures/company.png", "L'azienda",
     &TFrmMain::ImgCompanyClick},
    {"ImgAlbum", &TFrmMain::ImgAlbum, 216, 496, ":/pictures/album.png", "Album fotografico",
     &TFrmMain::ImgAlbumClick},
    {"ImgInfo", &TFrmMain::ImgInfo, 272, 496, ":/pictures/info.png", "Informazioni e contatti",
     &TFrmMain::ImgInfoClick},
    {"ImgExit", &TFrmMain::ImgExit, 328, 496, ":/pictures/exit.png", "Esci",
     &TFrmMain::ImgExitClick},
    {"ImgAudioOn", &TFrmMain::ImgAudioOn, 868, 496, ":/pictures/audio_on.png", "Attiva l'audio",
     &TFrmMain::ImgAudioOnClick},
    {"ImgAudioOff", &TFrmMain::ImgAudioOff, 924, 496, ":/pictures/audio_off.png",
     "Disattiva l'audio", &TFrmMain::ImgAudioOffClick},
};

inline constexpr const char* programIcon = ":/pictures/icon.png";

} // namespace MainWindowDesign
