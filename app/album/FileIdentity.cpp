#include "app/album/FileIdentity.h"

#include "content/RegularFile.h"
#include "platform/Files.h"

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    // Opened as a content read opens it, so that a file that could not be read has none.
    const content::RegularFile file(path, content::readCeiling::kPicture);
    if (!file.isOpen())
        return std::nullopt;
    const auto status = platform::statusOf(file.descriptor());
    if (!status)
        return std::nullopt;
    return FileIdentity{status->device, status->inode, status->size, status->modifiedSeconds,
                        status->modifiedNanoseconds};
}
