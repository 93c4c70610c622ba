#pragma once

#include <stdexcept>
#include <string>

namespace content {

// A file that had to be opened directly could not be opened.
class FileOpenError : public std::runtime_error {
public:
    // The message names the full path; the exception display adds the closing full stop.
    explicit FileOpenError(const std::string& path)
        : std::runtime_error("Cannot open file " + path), path_(path) {}

    // The full path that could not be opened.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace content
