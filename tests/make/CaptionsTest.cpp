#include "tools/vetrina-make/Captions.h"

#include <gtest/gtest.h>

namespace {

struct CaptionCase {
    const char* name;
    const char* utf8;
    bool replace;
    const char* bytes;       // when it converts
    // Zero means that the case converts, and the test chooses its branch by it.
    char32_t unmappable = 0; // when it does not
    int column = 0;
};

// The plain tests below share this name but not the class: TEST derives from testing::Test.
class CaptionTest : public testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTest, ConvertsOrNamesTheFirstCharacterWithoutAForm) {
    const CaptionCase& c = GetParam();
    const make::Windows1252Caption caption = make::toWindows1252(c.utf8, c.replace);
    if (c.unmappable == 0) {
        EXPECT_FALSE(caption.unmappable.has_value());
        EXPECT_EQ(caption.bytes, c.bytes);
    } else {
        // Stops here when empty, since the next line dereferences the optional.
        ASSERT_TRUE(caption.unmappable.has_value());
        EXPECT_EQ(*caption.unmappable, c.unmappable);
        EXPECT_EQ(caption.column, c.column);
    }
}

// Some literals are split after a hex escape because the escape takes every hex digit that
// follows: \x93 before "buono" would swallow the b.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionTest,
    testing::Values(
        CaptionCase{"AsciiAsItIs", "Il vigneto", false, "Il vigneto"},
        CaptionCase{"Latin1AndTheWindowsRange", "Caffè “buono” – 5 €", false,
                    "Caff\xE8 \x93"
                    "buono\x94 \x96 5 \x80"},
        CaptionCase{"AmpersandDoubledToShow", "Vino & formaggi", false, "Vino && formaggi"},
        CaptionCase{"TabBecomesASpace", "a\tb", false, "a b"},
        CaptionCase{"UnassignedBytesOfTheCodePageKept", "a\u0081\u009D", false, "a\x81\x9D"},
        CaptionCase{"OtherControlCharactersHaveNoByte", "ab\u0080", false, "", 0x0080, 3},
        CaptionCase{"WithoutReplaceTheFirstIsNamed", "Wrocław → Łódź", false, "", 0x0142, 5},
        CaptionCase{"ReplacedLetterAndArrow", "Wrocław → Łódź", true,
                    "Wroclaw -> L\xF3"
                    "dz"},
        CaptionCase{"ReplacedDoubleAcute", "Győr ≥ 3", true, "Gyor >= 3"},
        CaptionCase{"AnEmojiHasNoStandIn", "Festa 🎉!", true, "", 0x1F389, 7}),
    [](const testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

TEST(CaptionTest, BytesThatAreNotUtf8AreNamedByTheirPlace) {
    const make::Windows1252Caption caption = make::toWindows1252("Caff\xE8 buono", false);
    EXPECT_TRUE(caption.notUtf8);
    EXPECT_EQ(caption.column, 5);
}

// Characters named so that the one who wrote the caption finds them: an invisible one by its
// name, since printing it shows nothing.
TEST(CaptionTest, CharactersAreNamedSoThatTheyCanBeFound) {
    EXPECT_EQ(make::describeCharacter(0xFE0F), "U+FE0F VARIATION SELECTOR-16 (invisible)");
    EXPECT_EQ(make::describeCharacter(0xFE00), "U+FE00 VARIATION SELECTOR-1 (invisible)");
    EXPECT_EQ(make::describeCharacter(0x200B), "U+200B ZERO WIDTH SPACE (invisible)");
    EXPECT_EQ(make::describeCharacter(0x00AD), "U+00AD SOFT HYPHEN (invisible)");
    EXPECT_EQ(make::describeCharacter(0xE000), "U+E000, a private use character");
    EXPECT_EQ(make::describeCharacter(0x2615), "U+2615 \"\u2615\"");
}

TEST(CaptionTest, EveryCharacterWithoutAFormIsFoundAtOnce) {
    // The è has a byte and is passed over, but counts as one character: the cup is the 7th, the
    // heart the 11th and its selector the 12th.
    const auto found = make::unmappableCharacters("Caff\u00E8 \u2615 e \u2764\uFE0F", true);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], std::make_pair(7, char32_t(0x2615)));
    EXPECT_EQ(found[1], std::make_pair(11, char32_t(0x2764)));
    EXPECT_EQ(found[2], std::make_pair(12, char32_t(0xFE0F)));
}

} // namespace
