/*
 * Reads "key: text" files in two layers. The general layer turns bytes of either encoding into
 * UTF-8, splits them into lines and files each value under the index of its key in the caller's
 * list, collecting problems instead of stopping. The company layer passes one long key list and
 * then takes the values back out by position, so the list and the unpacking must keep the same
 * order. Reading from disk adds the refusals: a missing file gives nothing, an unusable one gives
 * empty texts with a reason.
 */
#include "content/CompanyTexts.h"

#include "content/ContentFolder.h"
#include "content/RegularFile.h"
#include "content/Windows1252.h"

#include <algorithm>
#include <cstdint>

namespace content {

namespace {

// The length of the UTF-8 sequence at the start of text, or 0 where it is not one.
std::size_t utf8Sequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // The text must hold at least one byte; decoded() calls this only before the end of its input.
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only codes past
    // 0x10FFFF, so neither is accepted.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 82
    // AC thus starts from 2 and ends as 0x20AC.
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The lowest code for the length rejects overlong forms: E0 80 80 gives 0, below 0x800, and so
    // is no sequence.
    return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

// Writes at most three bytes, enough for codes below 0x10000, which covers every Windows-1252
// character. 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text in UTF-8: its UTF-8 sequences as they are, each other byte read as Windows-1252, as
// an older editor would have saved it. badAt is where the first such byte lies, or npos.
std::string decoded(std::string_view bytes, std::size_t& badAt) {
    badAt = std::string_view::npos;
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        if (const std::size_t length = utf8Sequence(bytes.substr(i)); length != 0) {
            out.append(bytes.substr(i, length));
            i += length;
            continue;
        }
        // Only the first stray byte is remembered, so a file in the older encoding gives one
        // problem, not one for each letter.
        if (badAt == std::string_view::npos)
            badAt = i;
        const auto byte = static_cast<std::uint8_t>(bytes[i++]);
        appendUtf8(out, windows1252Character(byte));
    }
    return out;
}

std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// A key as written, in small letters with single spaces, so "Paragraph  1" is "paragraph 1".
std::string normalisedKey(std::string_view written) {
    std::string key;
    for (const char c : trimmed(written)) {
        if (c == ' ' || c == '\t') {
            // back() has a character to look at because trimming ensures that the first one is not
            // a space.
            if (key.back() != ' ')
                key += ' ';
        } else {
            key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return key;
}

} // namespace

std::string decodeUtf8OrWindows1252(std::string_view bytes) {
    std::size_t bad = 0;
    return decoded(bytes, bad);
}

KeyedTexts parseKeyedTexts(std::string_view bytes, std::span<const std::string_view> keys) {
    KeyedTexts result;
    result.texts.resize(keys.size());
    // The mark goes before decoding; left in, it is valid UTF-8 and would become part of the first
    // key, making it unknown.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::size_t bad = 0;
    const std::string text = decoded(bytes, bad);
    if (bad != std::string_view::npos) {
        const int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + bad, '\n'));
        result.problems.push_back({line, "is not UTF-8: its odd characters are read as "
                                         "Windows-1252; save the file as UTF-8"});
    }
    // The line that last gave each key, by index; 0 means not given yet, which works because lines
    // count from 1.
    std::vector<int> givenOn(keys.size());
    std::string_view rest = text;
    for (int number = 1; !rest.empty(); ++number) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Skipped lines still advance the number, so problems name the line an editor shows. The
        // test on the trimmed line lets "#" be indented.
        if (trimmed(line).empty() || trimmed(line).starts_with('#'))
            continue;
        // The first colon divides the line, so the text may hold more of them: "title: A: B" gives
        // "A: B".
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            result.problems.push_back({number, "has no \"key:\" before its text: skipped"});
            continue;
        }
        const std::string key = normalisedKey(line.substr(0, colon));
        const auto known = std::find(keys.begin(), keys.end(), key);
        if (known == keys.end()) {
            result.problems.push_back({number, "has the unknown key \"" + key + "\": skipped"});
            continue;
        }
        const auto index = static_cast<std::size_t>(known - keys.begin());
        if (givenOn[index] != 0)
            result.problems.push_back({number, "gives \"" + key + "\" again, after line " +
                                                   std::to_string(givenOn[index]) +
                                                   ": this later text is shown"});
        givenOn[index] = number;
        // A key with nothing after its colon gives an empty text, which differs from a key not
        // given at all.
        std::string value(trimmed(line.substr(colon + 1)));
        std::replace(value.begin(), value.end(), '\t', ' ');
        result.texts[index] = std::move(value);
        result.lines[key] = number;
    }
    return result;
}

std::optional<KeyedTexts> readKeyedTexts(const std::string& path,
                                         std::span<const std::string_view> keys) {
    RegularFile file(path, static_cast<std::int64_t>(kCompanyTextsLimit));
    if (file.refusal() == RegularFile::Refusal::Missing)
        return std::nullopt;
    KeyedTexts refused;
    // Refused files still get one empty place per key, because callers such as companyTextsOf
    // index the texts without checking their size.
    refused.texts.resize(keys.size());
    if (file.refusal() == RegularFile::Refusal::TooLarge) {
        refused.problems.push_back({0, "is larger than 64 KiB: not a texts file"});
        return refused;
    }
    if (!file.isOpen()) {
        refused.problems.push_back({0, "cannot be opened for reading"});
        return refused;
    }
    const std::optional<std::string> bytes = file.readAll();
    if (!bytes) {
        refused.problems.push_back({0, "cannot be read"});
        return refused;
    }
    return parseKeyedTexts(*bytes, keys);
}

namespace {

// Every key of the texts file: the company's texts, the language, then the interface's wording.
std::vector<std::string_view> textsFileKeys() {
    // companyTextsOf unpacks by this order; a key added or moved here needs the same change there.
    std::vector<std::string_view> keys;
    for (const CompanyTextKey& key : kCompanyTextKeys)
        keys.push_back(key.key);
    keys.push_back(kLanguageKey);
    keys.push_back(kCompanyNameKey);
    for (const InterfaceText& text : kInterfaceTexts)
        keys.push_back(text.key);
    return keys;
}

CompanyTexts companyTextsOf(KeyedTexts keyed) {
    CompanyTexts result;
    // One position runs through all the groups of textsFileKeys(), so each group must take exactly
    // as many texts as it put in.
    std::size_t at = 0;
    for (std::optional<std::string>& text : result.texts)
        text = std::move(keyed.texts[at++]);
    // Without a language line nothing is reported and the default stays; an unknown name also
    // keeps it, but adds a problem.
    if (const std::optional<std::string>& language = keyed.texts[at++]) {
        if (const std::optional<Language> known = languageNamed(*language))
            result.language = *known;
        else
            keyed.problems.push_back(
                {keyed.lines[std::string(kLanguageKey)],
                 "gives the language \"" + *language +
                     "\", which the program does not know: the interface keeps its Italian "
                     "(it); the languages are " + std::string(kLanguageNames)});
    }
    result.companyName = std::move(keyed.texts[at++]);
    for (std::optional<std::string>& text : result.interfaceTexts)
        text = std::move(keyed.texts[at++]);
    // Moved last, so that a language problem added above is included.
    result.problems = std::move(keyed.problems);
    return result;
}

} // namespace

CompanyTexts parseCompanyTexts(std::string_view bytes) {
    // The keys are views into constants, so only the list itself has to live through the parse.
    const std::vector<std::string_view> keys = textsFileKeys();
    return companyTextsOf(parseKeyedTexts(bytes, keys));
}

std::optional<CompanyTexts> readCompanyTexts(const std::string& folder) {
    const std::vector<std::string_view> keys = textsFileKeys();
    std::optional<KeyedTexts> keyed = readKeyedTexts(contentPath(folder, kCompanyTextsFile), keys);
    if (!keyed)
        return std::nullopt;
    return companyTextsOf(std::move(*keyed));
}

} // namespace content
