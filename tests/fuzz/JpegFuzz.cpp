// The JPEG loader over any bytes, read from a file in memory as the album reads its photos: it
// returns a whole picture, or leaves the one it was given as it was.
#include "app/album/FitRule.h"
#include "app/album/JpegFile.h"
#include "tests/fuzz/FuzzTarget.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Small enough that a declared giant picture is decoded at an eighth, which is the path to
// exercise; full-size decodes of large pictures only slow the search.
constexpr std::int64_t fuzzPixelLimit = 4'000'000;

constexpr QRgb untouched = 0xFF123456;

// A memory-backed file the loader opens by name; it goes with the process.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("jpeg-fuzz", 0)) {
        if (fd_ < 0)
            std::abort();
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the file's contents.
    const std::string& write(const std::uint8_t* data, std::size_t size) {
        if (::ftruncate(fd_, 0) != 0 || (size > 0 && ::pwrite(fd_, data, size, 0) != ssize_t(size)))
            std::abort();
        return path_;
    }

private:
    int fd_;
    std::string path_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    const std::string& path = file.write(data, size);

    QImage picture(1, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, untouched);
    const JpegLoadResult result = loadJpegFile(path, picture, fuzzPixelLimit);
    if (result == JpegLoadResult::NotDecoded) {
        if (picture.size() != QSize(1, 1) || picture.pixel(0, 0) != untouched)
            std::abort();
        return 0;
    }
    if (picture.isNull() || picture.format() != QImage::Format_RGB32 ||
        std::int64_t(picture.width()) * picture.height() > fuzzPixelLimit)
        std::abort();
    (void)(picture.pixel(0, 0) ^ picture.pixel(picture.width() - 1, picture.height() - 1));

    // Decoded for a thumbnail's cell, the picture is never more than twice the drawn size.
    QImage forView;
    JpegViewFit fit{{137, 105}};
    if (loadJpegFile(path, forView, fuzzPixelLimit, nullptr, &fit) == JpegLoadResult::NotDecoded)
        return 0;
    const QSize drawn = fitPicture(fit.fullSize, fit.area).scaledSize;
    if (forView.isNull() || fit.fullSize != picture.size() ||
        (forView.size() != fit.fullSize &&
         (forView.width() > 2 * std::max(1, drawn.width()) + 1 ||
          forView.height() > 2 * std::max(1, drawn.height()) + 1)))
        std::abort();
    (void)(forView.pixel(0, 0) ^ forView.pixel(forView.width() - 1, forView.height() - 1));
    return 0;
}
