#include "sound/SoundFile.h"

#include "sound/EMCIDeviceError.h"

#include <cerrno>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sound {

namespace {

constexpr const char* kMissing = "the file does not exist";
constexpr const char* kFolder = "it is a folder, not a file";
constexpr const char* kNotOrdinaryFile = "it is not an ordinary file";
constexpr const char* kNoPermission = "there is no permission to read the file";
constexpr const char* kUnreadable = "the file cannot be read";
constexpr const char* kEmpty = "the file is empty";
constexpr const char* kNotSound = "the file is not a sound file";
constexpr const char* kCannotPlay = "the sound is in a format that cannot be played";

constexpr sf_count_t kFramesPerRead = 65536;

[[noreturn]] void fail(const std::string& path, const char* reason) {
    throw EMCIDeviceError::cannotOpen(path, reason);
}

const char* reasonForErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return kMissing;
    case EACCES:
    case EPERM:
        return kNoPermission;
    default:
        return kUnreadable;
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

class Decoder {
public:
    Decoder(int fd, SF_INFO& info) : file_(sf_open_fd(fd, SFM_READ, &info, SF_FALSE)) {}
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() {
        if (file_ != nullptr) {
            sf_close(file_);
        }
    }
    SNDFILE* get() const { return file_; }

private:
    SNDFILE* file_;
};

// The type and size checks come first: the decoder's own texts for these cases mislead (an
// unrecognised MP3 is reported as a missing file).
// Returns the file's size in bytes.
off_t checkFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        fail(path, reasonForErrno(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        fail(path, kFolder);
    }
    if (!S_ISREG(info.st_mode)) {
        fail(path, kNotOrdinaryFile);
    }
    if (info.st_size == 0) {
        fail(path, kEmpty);
    }
    return info.st_size;
}

} // namespace

SoundFile SoundFile::decode(const std::string& path) {
    const off_t fileBytes = checkFile(path);
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        fail(path, reasonForErrno(errno));
    }
    SF_INFO info{};
    const Decoder decoder(fd.get(), info);
    if (decoder.get() == nullptr) {
        fail(path, kNotSound);
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate < 1) {
        fail(path, kCannotPlay);
    }
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<std::int16_t> samples;
    // Room for the announced length and one read more, so that a long music is not copied while
    // it grows; a length no file of this size could hold is not trusted.
    if (info.frames > 0 && info.frames <= sf_count_t(fileBytes) * 4) {
        samples.reserve((static_cast<std::size_t>(info.frames) + kFramesPerRead) * channels);
    }
    std::size_t frames = 0;
    // The announced length is only an estimate for some formats; read until the decoder stops.
    for (;;) {
        samples.resize((frames + kFramesPerRead) * channels);
        const sf_count_t got =
            sf_readf_short(decoder.get(), samples.data() + frames * channels, kFramesPerRead);
        if (got <= 0) {
            break;
        }
        frames += static_cast<std::size_t>(got);
    }
    samples.resize(frames * channels);
    // A damaged header can leave a file that names a format but holds nothing to play.
    if (frames == 0) {
        fail(path, kCannotPlay);
    }
    // Copying a long music only to give back one read's room costs more than the room.
    if (samples.capacity() - samples.size() > samples.size() / 4) {
        samples.shrink_to_fit();
    }
    return SoundFile(info.samplerate, info.channels, std::move(samples));
}

} // namespace sound
