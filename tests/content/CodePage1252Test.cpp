/*
 * Checks the Windows-1252 conversion in both directions against one table for bytes 80 to 9F, then
 * at the edges of the ranges around it and for characters that have no byte.
 */
#include "content/Windows1252.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

struct ByteCase {
    std::uint8_t byte;
    char16_t character;
};

void PrintTo(const ByteCase& c, std::ostream* out) {
    // The text takes 13 bytes with its terminator, as in "80 as U+20AC".
    char text[32];
    std::snprintf(text, sizeof text, "%02X as U+%04X", unsigned(c.byte), unsigned(c.character));
    *out << text;
}

// The system's conversion of code page 1252, byte by byte over the range where it differs from
// Latin-1; the five bytes it leaves unassigned pass through.
constexpr ByteCase kBytes80To9F[] = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
    {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
    {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
    {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
    {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
    {0x9E, 0x017E}, {0x9F, 0x0178},
};

class CodePage1252Test : public testing::TestWithParam<ByteCase> {};

TEST_P(CodePage1252Test, ReadsTheByteAsTheSystemDoes) {
    EXPECT_EQ(content::windows1252Character(GetParam().byte), GetParam().character);
}

TEST_P(CodePage1252Test, WritesTheCharacterAsThatByte) {
    // The result is optional: an empty one compares unequal to any byte, so a missing mapping
    // fails here too.
    EXPECT_EQ(content::windows1252Byte(GetParam().character), GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(Bytes, CodePage1252Test, testing::ValuesIn(kBytes80To9F),
                         [](const testing::TestParamInfo<ByteCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence "x80" rather than the printed text.
                             char name[8];
                             std::snprintf(name, sizeof name, "x%02X", unsigned(info.param.byte));
                             return std::string(name);
                         });

TEST(CodePage1252EdgeTest, LatinOneAroundTheRangeStaysAsItIs) {
    // The first and last bytes of the two stretches on either side of 80 to 9F.
    for (const std::uint8_t byte : {0x00, 0x7F, 0xA0, 0xFF}) {
        EXPECT_EQ(content::windows1252Character(byte), char16_t(byte));
        EXPECT_EQ(content::windows1252Byte(byte), byte);
    }
}

// U+0080 has no byte because 0x80 is taken by the euro sign. U+0081 is not listed, as byte 0x81 is
// unassigned and maps to it both ways.
TEST(CodePage1252EdgeTest, CharactersOutsideTheCodePageHaveNoByte) {
    // The control characters the typographic signs displaced, and the first beyond Latin-1.
    for (const char32_t character : {0x0080, 0x0082, 0x009F, 0x0100, 0xFFFD, 0x1F389})
        EXPECT_FALSE(content::windows1252Byte(character).has_value()) << unsigned(character);
}

} // namespace
