#pragma once

#include <string>
#include <string_view>

namespace content {

// Relative paths of the content files, written with backslashes as on the program's home
// platform; contentPath() maps them for reading, withSlashes() for writing.
inline constexpr std::string_view kBackgroundPicture = "Immagini\\Sfondo.bmp";
inline constexpr std::string_view kBackgroundMusic = "Suoni\\Sfondo.wav";
inline constexpr std::string_view kHoverSound = "Suoni\\Mouse.wav";
inline constexpr std::string_view kClickSound = "Suoni\\Click.mp3";
inline constexpr std::string_view kDescriptionsFile = "Descrizioni.dat";
// An optional larger background: drawn instead of the enlarged bitmap wherever the window is
// scaled, over the design's place and around it (see LargeBackground.h).
inline constexpr std::string_view kLargeBackgroundPicture = "Immagini\\Sfondo-grande.jpg";
// The company's own symbol for the company button, at the button's size and at twice it, in
// place of the built-in picture.
inline constexpr std::string_view kCompanyLogo = "Immagini\\Logo.png";
inline constexpr std::string_view kCompanyLogoDoubled = "Immagini\\Logo@2x.png";
// The optional file of the company's own texts. Without it the panels show the texts of their
// design.
inline constexpr std::string_view kCompanyTextsFile = "Testi.txt";
// The optional file that sizes the album and names the descriptions' encoding.
inline constexpr std::string_view kAlbumFile = "Album.txt";

// Prefixes of the numbered pictures; each ends in exactly one space before the number.
inline constexpr std::string_view kThumbnailPrefix = "Ombre\\Immagine ";
inline constexpr std::string_view kPhotoPrefix = "Foto\\Immagine ";

// The first name of a relative path: the folder a content file lies in.
constexpr std::string_view folderName(std::string_view relative) {
    return relative.substr(0, relative.find('\\'));
}

// The relative path after its folder: the file's own name.
constexpr std::string_view fileName(std::string_view relative) {
    return relative.substr(relative.rfind('\\') + 1);
}

// The relative path with "/" between its names, for a tool that writes a content folder.
inline std::string withSlashes(std::string_view relative) {
    std::string path(relative);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

} // namespace content
