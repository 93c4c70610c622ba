/*
 * Turns the album's "key: text" file into settings, leaving the line work to the keyed-text
 * parser. The bytes and the folder entry points meet in settingsOf, which checks each value and
 * keeps the built-in setting, with a problem, where one is refused. takeDescriptionsAs works apart
 * from them, on description lines already read, once their encoding is known.
 */
#include "content/AlbumFile.h"

#include "content/Catalogue.h"
#include "content/ContentFolder.h"

#include <array>
#include <charconv>

namespace content {

namespace {

// The order matters: settingsOf reads the photos at index 0 and the descriptions at index 1.
constexpr std::array<std::string_view, 2> kAlbumKeys{kPhotosKey, kDescriptionsKey};

std::string smallLetters(std::string_view text) {
    std::string small(text);
    for (char& c : small)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return small;
}

AlbumSettings settingsOf(const KeyedTexts& keyed) {
    AlbumSettings settings;
    settings.problems = keyed.problems;
    const auto lineOf = [&](std::string_view key) {
        const auto found = keyed.lines.find(std::string(key));
        return found == keyed.lines.end() ? 0 : found->second;
    };
    if (const std::optional<std::string>& photos = keyed.texts[0]) {
        int count = 0;
        const char* end = photos->data() + photos->size();
        const auto [stop, error] = std::from_chars(photos->data(), end, count);
        // The digits must fill the whole value: "12a" stops before the end, and the sign test
        // turns "-5" away, so both are reported as no whole number, while "0" and "1000" are out
        // of range.
        const bool number = !photos->empty() && error == std::errc() && stop == end &&
                            photos->front() != '-';
        if (number && count >= 1 && count <= kMostPhotos)
            settings.photos = count;
        else
            settings.problems.push_back(
                {lineOf(kPhotosKey),
                 "gives \"" + *photos + "\" photos, " +
                     (number ? std::string("out of the range 1 to ") + std::to_string(kMostPhotos)
                             : std::string("which is not a whole number")) +
                     ": the album keeps its built-in " + std::to_string(kPhotoCount) + " photos"});
    }
    if (const std::optional<std::string>& encoding = keyed.texts[1]) {
        const std::string value = smallLetters(*encoding);
        if (value == "utf-8" || value == "utf8")
            settings.descriptions = DescriptionEncoding::Utf8;
        else if (value != "windows-1252")
            settings.problems.push_back(
                {lineOf(kDescriptionsKey),
                 "gives the encoding \"" + *encoding +
                     "\", which is neither \"utf-8\" nor \"windows-1252\": the descriptions are "
                     "read as Windows-1252"});
    }
    return settings;
}

} // namespace

void takeDescriptionsAs(DescriptionList& lines, DescriptionEncoding encoding) {
    if (encoding == DescriptionEncoding::Utf8 && !lines.empty() &&
        lines.front().starts_with("\xEF\xBB\xBF"))
        lines.front().erase(0, 3);
}

AlbumSettings parseAlbumSettings(std::string_view bytes) {
    return settingsOf(parseKeyedTexts(bytes, kAlbumKeys));
}

AlbumSettings readAlbumSettings(const std::string& folder) {
    const std::optional<KeyedTexts> keyed =
        readKeyedTexts(contentPath(folder, kAlbumFile), kAlbumKeys);
    // A file that exists but cannot be read comes with no texts, so it gives the defaults plus its
    // problem; a missing one gives the defaults alone.
    return keyed ? settingsOf(*keyed) : AlbumSettings{};
}

} // namespace content
