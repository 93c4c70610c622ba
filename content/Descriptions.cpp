#include "content/Descriptions.h"

#include "content/Errors.h"
#include "content/RegularFile.h"

#include <optional>

namespace content {

DescriptionList splitDescriptionLines(std::string_view bytes) {
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    DescriptionList lines;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n') {
            ++i;
        }
        lines.emplace_back(text.substr(start, i - start));
        // One break is at most one CR followed by at most one LF.
        if (i < text.size() && text[i] == '\r') {
            ++i;
        }
        if (i < text.size() && text[i] == '\n') {
            ++i;
        }
    }
    return lines;
}

void readDescriptions(const std::string& path, DescriptionList& list) {
    const std::optional<std::string> bytes = RegularFile(path).readAll();
    if (!bytes) {
        throw FileOpenError(path);
    }
    list = splitDescriptionLines(*bytes);
}

} // namespace content
