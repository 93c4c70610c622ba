/*
 * Converts UTF-8 captions into the descriptions file's text and words the messages about
 * characters that do not fit. Both converters step through a caption with nextCharacter, which
 * decodes one character and moves the position past it. toWindows1252 stops at the first character
 * it cannot place, so unmappableCharacters runs it on one character at a time to collect them all.
 * describeCharacter then gives such a character a name, a kind or its own shape. Apart from
 * constant tables, nothing is shared between calls.
 */
#include "tools/vetrina-make/Captions.h"

#include "content/Windows1252.h"

#include <QChar>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <cstdio>

namespace make {

namespace {

// The Windows-1252 byte of a character, or nothing.
std::optional<char> byteOf(char32_t c) {
    if (const std::optional<std::uint8_t> byte = content::windows1252Byte(c))
        return static_cast<char>(*byte);
    return std::nullopt;
}

struct Replacement {
    char32_t from;
    // Windows-1252 bytes, not UTF-8, since they go into the caption as they stand. The degree sign
    // is split from its "C" because a hex escape would otherwise take the C as another digit.
    const char* to;
};

// Stand-ins for characters that have no decomposition into a Windows-1252 base letter.
constexpr Replacement kReplacements[] = {
    {0x0141, "L"},
    {0x0142, "l"},
    {0x0110, "D"},
    {0x0111, "d"},
    {0x0131, "i"},
    {0x0126, "H"},
    {0x0127, "h"},
    {0x2010, "-"},
    {0x2011, "-"},
    {0x2012, "-"},
    {0x2015, "-"},
    {0x2212, "-"},
    {0x2032, "'"},
    {0x2033, "\""},
    {0x201B, "'"},
    {0x201F, "\""},
    {0x2190, "<-"},
    {0x2192, "->"},
    {0x2194, "<->"},
    {0x21D2, "=>"},
    {0x2264, "<="},
    {0x2265, ">="},
    {0x2260, "!="},
    {0x2248, "~"},
    {0x2009, " "},
    {0x200A, " "},
    {0x2002, " "},
    {0x2003, " "},
    {0x202F, " "},
    {0x2007, " "},
    {0x2044, "/"},
    {0x2116, "No."},
    {0x2103, "\xB0"
             "C"},
    {0x02BC, "'"},
    {0x2024, "."},
};

// The table must be searched before decomposing: U+2260 decomposes to "=" and a combining stroke,
// so dropping the mark would turn "not equal" into "equal".
std::optional<std::string> replacementOf(char32_t c) {
    for (const Replacement& r : kReplacements)
        if (r.from == c)
            return std::string(r.to);
    // A letter with marks: its base letter, when that has a form and the marks are dropped.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    std::string out;
    // U+0151 becomes "o" and U+030B; the mark is skipped and "o" remains. Compatibility forms come
    // apart too, so the ligature U+FB01 gives "fi".
    for (const char32_t part : decomposed.toUcs4()) {
        if (QChar::category(part) == QChar::Mark_NonSpacing)
            continue;
        const std::optional<char> byte = byteOf(part);
        if (!byte)
            return std::nullopt;
        out += *byte;
    }
    // A lone combining mark leaves nothing here; refusing it keeps it from vanishing from the
    // caption unreported.
    if (out.empty() || (decomposed.size() == 1 && decomposed.at(0).unicode() == c))
        return std::nullopt;
    return out;
}

// The next character of a UTF-8 text, or nothing when the bytes there are not UTF-8.
std::optional<char32_t> nextCharacter(std::string_view text, std::size_t& at) {
    // Plain char may be signed, and the range tests below need values from 0 to 255. The caller
    // must keep at below the text's size.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    // C0 and C1 could begin only overlong forms, and F5 upwards only values beyond U+10FFFF, so
    // they get length 0.
    int length = lead < 0x80                    ? 1
                 : lead >= 0xC2 && lead <= 0xDF ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    if (length == 0 || at + std::size_t(length) > text.size())
        return std::nullopt;
    // The shift leaves the lead's payload bits: C5 82 gives C5 & 1F = 5, then 5 << 6 | 2 = 0x142.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + std::size_t(i)) & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (byte(at + std::size_t(i)) & 0x3F);
    }
    constexpr char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Indexed by length, this catches overlong forms whose lead byte passes: E0 80 80 decodes to
    // 0, below 0x800.
    if (c < lowest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    // The position moves only on success, so a caller must stop on failure or it would read the
    // same bytes forever.
    at += std::size_t(length);
    return c;
}

} // namespace

// On failure bytes keeps what was converted before the stop; on success column stays 0. Without
// replace, "ał" gives bytes "a", unmappable U+0142 and column 2.
Windows1252Caption toWindows1252(std::string_view utf8, bool replace) {
    Windows1252Caption result;
    int column = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        ++column;
        const std::optional<char32_t> c = nextCharacter(utf8, at);
        if (!c) {
            result.notUtf8 = true;
            result.column = column;
            return result;
        }
        // Tested ahead of byteOf, which would otherwise pass the ampersand through single.
        if (*c == '&') {
            result.bytes += "&&";
        } else if (*c < 0x20 || *c == 0x7F) {
            result.bytes += ' ';
        } else if (const std::optional<char> byte = byteOf(*c)) {
            result.bytes += *byte;
        } else if (const std::optional<std::string> stand =
                       replace ? replacementOf(*c) : std::nullopt) {
            result.bytes += *stand;
        } else {
            result.unmappable = *c;
            result.column = column;
            return result;
        }
    }
    return result;
}

// Malformed input cuts the text short without a report; descriptions() learns of it from
// toWindows1252, which it runs on the same caption.
std::string toUtf8Caption(std::string_view utf8) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        // nextCharacter moves at, so the start is kept to copy the character's original bytes.
        const std::size_t from = at;
        const std::optional<char32_t> c = nextCharacter(utf8, at);
        if (!c)
            break;
        if (*c == '&')
            out += "&&";
        else if (*c < 0x20 || *c == 0x7F || (*c >= 0x80 && *c < 0xA0))
            out += ' ';
        else
            out.append(utf8.substr(from, at - from));
    }
    return out;
}

std::vector<std::pair<int, char32_t>> unmappableCharacters(std::string_view utf8, bool replace) {
    std::vector<std::pair<int, char32_t>> found;
    // Whole code points are counted, not UTF-16 units, so a character beyond U+FFFF takes one
    // place, as in toWindows1252's column.
    const QList<uint> characters =
        QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        const std::string one = QString::fromUcs4(&c, 1).toStdString();
        if (toWindows1252(one, replace).unmappable)
            found.emplace_back(int(i + 1), c);
    }
    return found;
}

namespace {

// Both ends are included; an entry for a single character has them equal.
struct Named {
    char32_t from;
    char32_t to;
    const char* name; // a range's name takes its number after it
};

// The invisible characters that come into captions from phones, web pages and word processors.
constexpr Named kInvisible[] = {
    {0x00AD, 0x00AD, "SOFT HYPHEN"},
    {0x200B, 0x200B, "ZERO WIDTH SPACE"},
    {0x200C, 0x200C, "ZERO WIDTH NON-JOINER"},
    {0x200D, 0x200D, "ZERO WIDTH JOINER"},
    {0x200E, 0x200E, "LEFT-TO-RIGHT MARK"},
    {0x200F, 0x200F, "RIGHT-TO-LEFT MARK"},
    {0x202A, 0x202A, "LEFT-TO-RIGHT EMBEDDING"},
    {0x202B, 0x202B, "RIGHT-TO-LEFT EMBEDDING"},
    {0x202C, 0x202C, "POP DIRECTIONAL FORMATTING"},
    {0x202D, 0x202D, "LEFT-TO-RIGHT OVERRIDE"},
    {0x202E, 0x202E, "RIGHT-TO-LEFT OVERRIDE"},
    {0x2060, 0x2060, "WORD JOINER"},
    {0x2061, 0x2061, "FUNCTION APPLICATION"},
    {0x2062, 0x2062, "INVISIBLE TIMES"},
    {0x2063, 0x2063, "INVISIBLE SEPARATOR"},
    {0x2064, 0x2064, "INVISIBLE PLUS"},
    {0xFE00, 0xFE0F, "VARIATION SELECTOR-"},
    {0xFEFF, 0xFEFF, "ZERO WIDTH NO-BREAK SPACE"},
};

const char* kindOf(QChar::Category category) {
    switch (category) {
    case QChar::Other_Control:
        return "a control character";
    case QChar::Other_Format:
        return "an invisible formatting character";
    case QChar::Other_Surrogate:
        return "half of a surrogate pair";
    case QChar::Other_PrivateUse:
        return "a private use character";
    case QChar::Other_NotAssigned:
        return "a character not assigned in the toolkit's Unicode";
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return "a space or separator";
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return "a mark combining with the character before it";
    default:
        // Null means the character can be shown as itself.
        return nullptr;
    }
}

} // namespace

std::string describeCharacter(char32_t character) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(character));
    // The names come before the categories, which would call U+FE0F merely a combining mark.
    for (const Named& named : kInvisible) {
        if (character < named.from || character > named.to)
            continue;
        std::string name = named.name;
        if (named.from != named.to)
            name += std::to_string(character - named.from + 1);
        return std::string(code) + " " + name + " (invisible)";
    }
    if (const char* kind = kindOf(QChar::category(char32_t(character))))
        return std::string(code) + ", " + kind;
    return std::string(code) + " \"" + QString::fromUcs4(&character, 1).toStdString() + "\"";
}

} // namespace make
