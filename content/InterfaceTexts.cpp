/*
 * Turns names from outside, a language code or a control's name, into positions in the tables of
 * InterfaceTexts.h, and uses such positions to pick and space the wording shown.
 */
#include "content/InterfaceTexts.h"

#include <algorithm>

namespace content {

std::optional<Language> languageNamed(std::string_view code) {
    // Emptiness is tested first, as front() of an empty view is undefined; a code of blanks alone
    // ends empty and matches no language.
    while (!code.empty() && (code.front() == ' ' || code.front() == '\t'))
        code.remove_prefix(1);
    while (!code.empty() && (code.back() == ' ' || code.back() == '\t'))
        code.remove_suffix(1);
    std::string small(code);
    for (char& c : small)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    const auto known = std::find(kLanguageCodes.begin(), kLanguageCodes.end(), small);
    if (known == kLanguageCodes.end())
        return std::nullopt;
    // The position is the enum value, so both orders must agree: " DE " becomes "de", position 2,
    // German.
    return static_cast<Language>(known - kLanguageCodes.begin());
}

std::optional<std::size_t> interfaceTextOf(std::string_view control) {
    for (std::size_t i = 0; i < kInterfaceTexts.size(); ++i) {
        const auto& controls = kInterfaceTexts[i].controls;
        // Entries with fewer than four controls are padded with empty names, which an empty
        // control would otherwise match.
        if (std::find(controls.begin(), controls.end(), control) != controls.end() &&
            !control.empty())
            return i;
    }
    return std::nullopt;
}

std::string letterSpaced(std::string_view utf8) {
    std::string spaced;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A space goes before each character's first byte, never inside a UTF-8 sequence.
        const bool continuation = (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80;
        if (i > 0 && !continuation)
            spaced += ' ';
        spaced += utf8[i];
    }
    return spaced;
}

ShownWording shownWording(std::size_t index, Language language,
                          const std::optional<std::string>& companys) {
    // The index is not checked; it must be below kInterfaceTexts.size().
    const InterfaceText& text = kInterfaceTexts[index];
    ShownWording shown{companys ? *companys
                                : std::string(text.wording[static_cast<std::size_t>(language)]),
                       companys.has_value()};
    // The company's own titles are spaced too.
    if (text.kind == Wording::Title)
        shown.text = letterSpaced(shown.text);
    return shown;
}

} // namespace content
