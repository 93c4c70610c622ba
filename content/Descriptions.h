#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Description lines in file order; line k describes the k-th photo of the catalogue.
using DescriptionList = std::vector<std::string>;

inline constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

// Splits 8-bit text into lines at CR, LF or CR LF, fed in pieces of any size; a NUL byte ends
// the text. Only the first keep lines are kept, each up to its first lineBytes bytes, so its
// memory follows what is kept, not the text.
class DescriptionSplitter {
public:
    explicit DescriptionSplitter(std::size_t keep = kAll, std::size_t lineBytes = kAll)
        : keep_(keep), lineBytes_(lineBytes) {}

    // Takes the next piece of the text.
    void feed(std::string_view bytes);

    // The kept lines, at most keep of them.
    DescriptionList& lines() { return lines_; }

    // How many lines the text has, kept or not.
    std::size_t count() const { return count_; }

    // How many lines the text has up to its last line that is not empty.
    std::size_t filledCount() const { return filled_; }

private:
    std::size_t keep_;
    std::size_t lineBytes_;
    DescriptionList lines_;
    std::size_t count_ = 0;
    std::size_t filled_ = 0;
    bool inLine_ = false;  // a line has begun and not yet ended
    bool afterCr_ = false; // the last byte ended a line with CR: an LF now belongs to it
    bool ended_ = false;   // a NUL was met
};

// Splits 8-bit text into lines at CR, LF or CR LF; a NUL byte ends the text.
DescriptionList splitDescriptionLines(std::string_view bytes);

// Replaces list with the first keep lines of the file at path, each cut to lineBytes, and
// returns how many lines the file has; throws FileOpenError and leaves list as it was when the
// file cannot be opened or read, or is larger than a descriptions file may be.
std::size_t readDescriptions(const std::string& path, DescriptionList& list,
                             std::size_t keep = kAll, std::size_t lineBytes = kAll);

} // namespace content
