/*
 * Splits description text into lines while it arrives in pieces, so a file is never held whole.
 * The splitter's flags and counts carry over from one feed() to the next, which lets a line or a
 * CR LF pair straddle two pieces.
 */
#include "content/Descriptions.h"

#include "content/Errors.h"
#include "content/RegularFile.h"

#include <vector>

namespace content {

void DescriptionSplitter::feed(std::string_view bytes) {
    std::size_t i = 0;
    while (!ended_ && i < bytes.size()) {
        if (afterCr_) {
            afterCr_ = false;
            // One break is at most one CR followed by at most one LF.
            if (bytes[i] == '\n') {
                ++i;
                continue;
            }
        }
        bool begun = false;
        // A line begins only when a byte follows the last break, so "a\n" is one line, not two.
        if (!inLine_) {
            inLine_ = begun = true;
            if (count_++ < keep_)
                lines_.emplace_back();
        }
        std::size_t end = i;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n' && bytes[end] != '\0')
            ++end;
        const std::string_view text = bytes.substr(i, end - i);
        if (!text.empty())
            filled_ = count_;
        // While count_ is within keep_, the current line is the last one stored; later lines are
        // only counted.
        if (count_ <= keep_ && lines_.back().size() < lineBytes_)
            lines_.back() += text.substr(0, lineBytes_ - lines_.back().size());
        if (end == bytes.size())
            return;
        i = end + 1;
        switch (bytes[end]) {
        case '\0':
            ended_ = true;
            // A line that would begin at the NUL holds nothing of the text: there is none.
            if (begun && text.empty()) {
                // Undoes the count, and the stored line if there was one: "a\n" then NUL stays one
                // line.
                if (count_-- <= keep_)
                    lines_.pop_back();
            }
            break;
        case '\r':
            afterCr_ = true;
            [[fallthrough]];
        default:
            inLine_ = false;
            break;
        }
    }
}

DescriptionList splitDescriptionLines(std::string_view bytes) {
    DescriptionSplitter splitter;
    splitter.feed(bytes);
    return std::move(splitter.lines());
}

std::size_t readDescriptions(const std::string& path, DescriptionList& list, std::size_t keep,
                             std::size_t lineBytes) {
    RegularFile file(path, readCeiling::kDescriptions);
    if (!file.isOpen())
        throw FileOpenError(path);
    DescriptionSplitter splitter(keep, lineBytes);
    std::vector<char> buffer(65536);
    for (;;) {
        const long long got = file.read(buffer.data(), buffer.size());
        if (got < 0)
            throw FileOpenError(path);
        if (got == 0)
            break;
        splitter.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    // Assigned only after the last read, so a failure midway leaves the caller's list untouched.
    list = std::move(splitter.lines());
    return splitter.count();
}

} // namespace content
