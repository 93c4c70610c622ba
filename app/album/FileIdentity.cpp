#include "app/album/FileIdentity.h"

#include "content/RegularFile.h"

#include <sys/stat.h>

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    // Opened as a content read opens it, so that a file that could not be read has none.
    const content::RegularFile file(path, content::readCeiling::kPicture);
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.descriptor(), &status) != 0)
        return std::nullopt;
    return FileIdentity{std::uint64_t(status.st_dev), std::uint64_t(status.st_ino),
                        std::int64_t(status.st_size), std::int64_t(status.st_mtim.tv_sec),
                        std::int64_t(status.st_mtim.tv_nsec)};
}
