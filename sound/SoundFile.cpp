#include "sound/SoundFile.h"

#include "content/RegularFile.h"
#include "sound/EMCIDeviceError.h"

#include <algorithm>
#include <cstdio>
#include <sndfile.h>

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
// Enough to know that the file holds sound; opening decodes no more, the rest comes later.
constexpr sf_count_t kFramesToCheck = 1024;

[[noreturn]] void fail(const std::string& path, const char* reason) {
    throw EMCIDeviceError::cannotOpen(path, reason);
}

const char* reasonFor(content::RegularFile::Refusal refusal) {
    switch (refusal) {
    case content::RegularFile::Refusal::Missing:
        return kMissing;
    case content::RegularFile::Refusal::NoPermission:
        return kNoPermission;
    case content::RegularFile::Refusal::Folder:
        return kFolder;
    case content::RegularFile::Refusal::NotRegular:
        return kNotOrdinaryFile;
    case content::RegularFile::Refusal::None:
    case content::RegularFile::Refusal::TooLarge:
    case content::RegularFile::Refusal::Unreadable:
        break;
    }
    return kUnreadable;
}

// libsndfile reads through the open file and never holds its descriptor: a failed sf_open_fd
// closes the descriptor it was given whatever it was told, and the second close of that number
// would then close another thread's file.
content::RegularFile& fileOf(void* file) {
    return *static_cast<content::RegularFile*>(file);
}

SF_VIRTUAL_IO fileAccess = {
    .get_filelen = [](void* file) -> sf_count_t { return fileOf(file).size(); },
    .seek = [](sf_count_t offset, int origin, void* file) -> sf_count_t {
        return fileOf(file).seek(offset, origin);
    },
    .read = [](void* bytes, sf_count_t count, void* file) -> sf_count_t {
        return fileOf(file).read(static_cast<char*>(bytes), static_cast<std::size_t>(count));
    },
    .write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
    .tell = [](void* file) -> sf_count_t { return fileOf(file).seek(0, SEEK_CUR); },
};

} // namespace

// The open file and libsndfile's reader over it.
struct SoundFile::Decoder {
    explicit Decoder(content::RegularFile opened) : file(std::move(opened)) {}
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() {
        if (reader != nullptr) {
            sf_close(reader);
        }
    }

    content::RegularFile file;
    SNDFILE* reader = nullptr;
};

SoundFile::SoundFile(SoundFile&&) noexcept = default;
SoundFile& SoundFile::operator=(SoundFile&&) noexcept = default;
SoundFile::~SoundFile() = default;

SoundFile SoundFile::decode(const std::string& path) {
    SoundFile sound = open(path);
    sound.finish();
    return sound;
}

SoundFile SoundFile::open(const std::string& path) {
    // The kind and size of the file are told first: the decoder's own texts for these cases
    // mislead (an unrecognised MP3 is reported as a missing file).
    content::RegularFile file(path, content::readCeiling::kSound);
    if (!file.isOpen()) {
        fail(path, reasonFor(file.refusal()));
    }
    const std::int64_t fileBytes = file.size();
    if (fileBytes == 0) {
        fail(path, kEmpty);
    }
    SoundFile sound;
    sound.path_ = path;
    sound.decoder_ = std::make_unique<Decoder>(std::move(file));
    SF_INFO info{};
    sound.decoder_->reader = sf_open_virtual(&fileAccess, SFM_READ, &info, &sound.decoder_->file);
    if (sound.decoder_->reader == nullptr) {
        fail(path, kNotSound);
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate < 1) {
        fail(path, kCannotPlay);
    }
    sound.sampleRate_ = info.samplerate;
    sound.channels_ = info.channels;
    // A length no file of this size could hold is not trusted.
    if (info.frames > 0 && info.frames <= sf_count_t(fileBytes) * 4) {
        sound.announcedFrames_ = info.frames;
        // MP3 files announce an estimate at best.
        sound.announcesExactly_ = (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG;
    }
    // A damaged header can leave a file that names a format but holds nothing to play.
    if (!sound.readMore(kFramesToCheck)) {
        fail(path, kCannotPlay);
    }
    return sound;
}

bool SoundFile::readMore(std::int64_t count) {
    if (decoder_ == nullptr) {
        return false;
    }
    const auto channels = static_cast<std::size_t>(channels_);
    const std::size_t frames = samples_.size() / channels;
    samples_.resize((frames + static_cast<std::size_t>(count)) * channels);
    const sf_count_t got =
        sf_readf_short(decoder_->reader, samples_.data() + frames * channels, count);
    samples_.resize((frames + static_cast<std::size_t>(got > 0 ? got : 0)) * channels);
    return got > 0;
}

std::int64_t SoundFile::read(std::int16_t* frames, std::int64_t count) {
    const auto channels = static_cast<std::size_t>(channels_);
    const std::size_t waiting = (samples_.size() - handedOut_) / channels;
    if (waiting > 0) {
        const std::size_t taken = std::min(waiting, static_cast<std::size_t>(count));
        std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(handedOut_), taken * channels,
                    frames);
        handedOut_ += taken * channels;
        if (handedOut_ == samples_.size()) {
            // The opening's frames are handed out: from here on only the decoder serves.
            samples_ = {};
            handedOut_ = 0;
        }
        return static_cast<std::int64_t>(taken);
    }
    if (decoder_ == nullptr) {
        return 0;
    }
    const sf_count_t got = sf_readf_short(decoder_->reader, frames, count);
    return got > 0 ? got : 0;
}

bool SoundFile::rewind() {
    samples_ = {};
    handedOut_ = 0;
    if (decoder_ != nullptr && sf_seek(decoder_->reader, 0, SEEK_SET) == 0) {
        return true;
    }
    // A decoder that cannot seek starts over from a fresh opening of the file.
    try {
        SoundFile again = open(path_);
        if (again.channels_ != channels_ || again.sampleRate_ != sampleRate_) {
            return false;
        }
        *this = std::move(again);
        return true;
    } catch (const EMCIDeviceError&) {
        return false;
    }
}

void SoundFile::finish() {
    // Room for the announced length and one read more, so that a long sound is not copied
    // while it grows.
    if (announcedFrames_ > 0) {
        samples_.reserve((static_cast<std::size_t>(announcedFrames_) + kFramesPerRead) *
                         static_cast<std::size_t>(channels_));
    }
    // The announced length is only an estimate for some formats; read until the decoder stops.
    while (readMore(kFramesPerRead)) {
    }
    decoder_.reset();
    // Copying a long music only to give back one read's room costs more than the room.
    if (samples_.capacity() - samples_.size() > samples_.size() / 4) {
        samples_.shrink_to_fit();
    }
}

} // namespace sound
