#pragma once

#include <cstdint>
#include <optional>

namespace content {

// The character a byte of the ANSI code page 1252 stands for, as the system's own conversion
// gives it: Latin-1 but for the typographic signs of 80 to 9F (hexadecimal), where the five
// bytes the code page leaves unassigned (81, 8D, 8F, 90, 9D) pass through as the control
// characters of the same number. The descriptions file has always been read this way.
char16_t windows1252Character(std::uint8_t byte);

// The byte of the code page that stands for the character, or nothing when it has none.
std::optional<std::uint8_t> windows1252Byte(char32_t character);

} // namespace content
