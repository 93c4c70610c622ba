/*
 * Checks the Windows-1252 decoder on sample texts and on each byte value except zero.
 */
#include "app/Windows1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252Test, DecodesAccentedLettersAndTheEuroBlock) {
    EXPECT_EQ(fromWindows1252("Citt\xE0 \xE8 caff\xE8"), QString::fromUtf8("Città è caffè"));
    EXPECT_EQ(fromWindows1252("\x80\x85\x93\x94\x99"), QString::fromUtf8("€…“”™"));
}

TEST(Windows1252Test, DecodesEveryByteToOneCharacter) {
    std::string all;
    // Byte b lands at index b - 1, as zero is left out. The run includes values Windows-1252
    // leaves unassigned, such as 0x81.
    for (int byte = 1; byte < 256; ++byte)
        all.push_back(char(byte));
    const QString text = fromWindows1252(all);
    ASSERT_EQ(text.size(), 255);
    for (int byte = 1; byte < 256; ++byte)
        EXPECT_NE(text[byte - 1], QChar::ReplacementCharacter) << "byte " << byte;
}

} // namespace
