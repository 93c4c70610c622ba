#pragma once

#include "content/ContentPaths.h"
#include "content/InterfaceTexts.h"

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// A key of the texts file and the label whose text it gives, in the order the panels show them.
struct CompanyTextKey {
    std::string_view key;
    std::string_view label;
};

inline constexpr std::array<CompanyTextKey, 13> kCompanyTextKeys{{
    {"title", "LblCompanyTitle"},
    {"paragraph 1", "LblRow1"},
    {"paragraph 2", "LblRow2"},
    {"paragraph 3", "LblRow3"},
    {"paragraph 4", "LblRow4"},
    {"signature", "LblCompanySign"},
    {"office 1", "Label17"},
    {"office 2", "Label18"},
    {"office 3", "Label19"},
    {"office 4", "Label20"},
    {"contact 1", "Label22"},
    {"contact 2", "Label23"},
    {"contact 3", "Label24"},
}};

// Files larger than this are not texts for two panels: they are refused whole.
inline constexpr std::size_t kCompanyTextsLimit = 64 * 1024;

// A line of a "key: text" file that gives no text, or gives it oddly; line 0 is about the whole
// file.
struct TextsProblem {
    int line;
    std::string what;
};

// What a "key: text" file gives. Each line is "key: text"; blank lines and lines starting with
// "#" are skipped; keys ignore letter case and the spaces around them. Text is UTF-8; a file that
// is not is read as Windows-1252, as an older editor would have saved it.
struct KeyedTexts {
    // The text of each key asked for, in UTF-8; nothing where the file gives none.
    std::vector<std::optional<std::string>> texts;
    std::vector<TextsProblem> problems;
    // The line that gave each key given, by its key.
    std::map<std::string, int> lines;
};

// Reads a "key: text" file's bytes for the keys given (in small letters); never throws.
KeyedTexts parseKeyedTexts(std::string_view bytes, std::span<const std::string_view> keys);

// The "key: text" file at path: nothing when there is none, and no texts at all, with the
// reason, when it cannot be read or is larger than kCompanyTextsLimit.
std::optional<KeyedTexts> readKeyedTexts(const std::string& path,
                                         std::span<const std::string_view> keys);

// Text in UTF-8: its UTF-8 sequences as they are, each other byte read as Windows-1252.
std::string decodeUtf8OrWindows1252(std::string_view bytes);

// The key of the texts file that chooses the interface's language.
inline constexpr std::string_view kLanguageKey = "language";
// The key of the company's name, which vetrina-make writes on the backgrounds it makes; the
// program itself shows it nowhere else.
inline constexpr std::string_view kCompanyNameKey = "company name";

// What a texts file gives, in the form of a keyed file.
struct CompanyTexts {
    // The text of each key of kCompanyTextsKeys, in UTF-8; nothing where the file gives none.
    std::array<std::optional<std::string>, kCompanyTextKeys.size()> texts;
    // The language of the interface's built-in wording.
    Language language = Language::Italian;
    // The company's name, in UTF-8, for the made background.
    std::optional<std::string> companyName;
    // The company's own wording of each of kInterfaceTexts; nothing where the file gives none.
    std::array<std::optional<std::string>, kInterfaceTexts.size()> interfaceTexts;

    using Problem = TextsProblem;
    std::vector<Problem> problems;
};

// Reads the texts from a file's bytes; never throws.
CompanyTexts parseCompanyTexts(std::string_view bytes);

// The texts file of a content folder (ending in its separator): nothing when there is none, and
// no texts at all, with the reason, when it cannot be read.
std::optional<CompanyTexts> readCompanyTexts(const std::string& folder);

} // namespace content
