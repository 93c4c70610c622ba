#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace make {

// A caption in the program's Windows-1252, or where it cannot be.
struct Windows1252Caption {
    std::string bytes;
    // The first character without a Windows-1252 form (even after the replacements, when asked
    // for), and its place: the 1-based count of characters before it plus one.
    std::optional<char32_t> unmappable;
    int column = 0;
    bool notUtf8 = false; // the text is not UTF-8 at column
};

// Converts a UTF-8 caption for the descriptions file. An "&" is doubled, since the program takes
// a single one as an underline marker; tabs and other control characters become spaces. With
// replace, characters without a Windows-1252 form take their usual stand-ins: letters their
// base letter ("ł" "l", "ő" "o"), dashes "-", arrows "->", and a few more.
Windows1252Caption toWindows1252(std::string_view utf8, bool replace);

// A valid UTF-8 caption as the descriptions file holds it in UTF-8: "&" doubled, tabs and other
// control characters made spaces, as for Windows-1252.
std::string toUtf8Caption(std::string_view utf8);

// "U+0142 'ł'", for messages.
std::string describeCharacter(char32_t character);

} // namespace make
