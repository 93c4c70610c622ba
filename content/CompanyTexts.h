#pragma once

#include "content/ContentPaths.h"

#include <array>
#include <optional>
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

// What a texts file gives. Each line is "key: text"; blank lines and lines starting with "#" are
// skipped; keys ignore letter case and the spaces around them. Text is UTF-8; a file that is not
// is read as Windows-1252, as an older editor would have saved it.
struct CompanyTexts {
    // The text of each key of kCompanyTextsKeys, in UTF-8; nothing where the file gives none.
    std::array<std::optional<std::string>, kCompanyTextKeys.size()> texts;

    // A line that gives no text, or gives it oddly; line 0 is about the whole file.
    struct Problem {
        int line;
        std::string what;
    };
    std::vector<Problem> problems;
};

// Reads the texts from a file's bytes; never throws.
CompanyTexts parseCompanyTexts(std::string_view bytes);

// The texts file of a content folder (ending in its separator): nothing when there is none, and
// no texts at all, with the reason, when it cannot be read.
std::optional<CompanyTexts> readCompanyTexts(const std::string& folder);

} // namespace content
