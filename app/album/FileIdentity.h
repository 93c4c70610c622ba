#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What tells one file from another under the same name: a file replaced, rewritten or touched
// since has another identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file a content read of the path would open now; nothing when it would
// not open.
std::optional<FileIdentity> fileIdentity(const std::string& path);
