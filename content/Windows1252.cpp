#include "content/Windows1252.h"

#include <array>

namespace content {

namespace {

// The characters of the bytes 80 to 9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kFrom80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char16_t windows1252Character(std::uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kFrom80[byte - 0x80] : char16_t(byte);
}

std::optional<std::uint8_t> windows1252Byte(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return std::uint8_t(character);
    for (std::size_t i = 0; i < kFrom80.size(); ++i)
        if (kFrom80[i] == character)
            return std::uint8_t(0x80 + i);
    return std::nullopt;
}

} // namespace content
