#include "app/Windows1252.h"

#include <QString>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(Windows1252Test, DecodesAnItalianCaption) {
    EXPECT_EQ(fromWindows1252("Citt\xE0 \xE8 caff\xE8 \x93"
                              "buono\x94 \x80 5"),
              QString::fromUtf8("Città è caffè “buono” € 5"));
}

// Below 80 and from A0 hexadecimal on, the code page gives each byte the character of its own
// number.
TEST(Windows1252Test, DecodesTheBytesOutside80To9FAsTheirOwnNumbers) {
    std::string bytes;
    std::vector<int> numbers;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte < 0x80 || byte > 0x9F) {
            bytes.push_back(char(byte));
            numbers.push_back(byte);
        }
    }
    const QString text = fromWindows1252(bytes);
    ASSERT_EQ(text.size(), qsizetype(numbers.size()));
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(text[qsizetype(i)].unicode(), numbers[i]) << "byte " << numbers[i];
}

struct HighByteCase {
    unsigned char byte;
    char16_t character;
};

void PrintTo(const HighByteCase& c, std::ostream* os) {
    char name[8];
    std::snprintf(name, sizeof name, "%02X", c.byte);
    *os << name;
}

class Windows1252HighByteTest : public testing::TestWithParam<HighByteCase> {};

// Each byte alone, between two letters that must stay as they are.
TEST_P(Windows1252HighByteTest, DecodesTheByteAsTheCodePageMapsIt) {
    const HighByteCase& c = GetParam();
    const QString text = fromWindows1252(std::string{'a', char(c.byte), 'b'});
    const QChar expected[] = {u'a', QChar(c.character), u'b'};
    EXPECT_EQ(text, QString(expected, 3));
}

// The code page from 80 to 9F hexadecimal. It assigns nothing to 81, 8D, 8F, 90 and 9D; the
// system's conversion gives them the control character of the same number, as here.
const HighByteCase kHighBytes[] = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
    {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
    {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
    {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
    {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
    {0x9E, 0x017E}, {0x9F, 0x0178},
};

INSTANTIATE_TEST_SUITE_P(CodePage, Windows1252HighByteTest, testing::ValuesIn(kHighBytes),
                         [](const auto& info) {
                             char name[8];
                             std::snprintf(name, sizeof name, "Byte%02X", info.param.byte);
                             return std::string(name);
                         });

} // namespace
