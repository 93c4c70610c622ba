#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Every character of a valid UTF-8 caption without a Windows-1252 form (even after the
// replacements, when asked for), each with its place: the 1-based count of characters.
std::vector<std::pair<int, char32_t>> unmappableCharacters(std::string_view utf8, bool replace);

// For messages: "U+0142 "ł"" for a character that shows, "U+FE0F VARIATION SELECTOR-16" for an
// invisible one people meet in text, others by their code point and kind ("U+E000, a private
// use character").
std::string describeCharacter(char32_t character);

} // namespace make
