#include "sound/MediaPlayer.h"

#include "sound/AudioDevice.h"
#include "sound/EMCIDeviceError.h"
#include "sound/SoundFile.h"

#include <AL/al.h>
#include <algorithm>
#include <climits>
#include <optional>

namespace sound {

namespace {

constexpr const char* kNoOutput = "no sound output can be opened";
constexpr const char* kNoMemory = "there is not enough memory for the sound";
constexpr const char* kTooManySounds = "too many sounds are open at once";

// Plain words for an OpenAL error met while loading a sound; invalid is the reason when the
// call rejected its arguments.
std::string loadFailure(ALenum error, const char* invalid) {
    switch (error) {
    case AL_OUT_OF_MEMORY:
        return kNoMemory;
    case AL_INVALID_VALUE:
    case AL_INVALID_ENUM:
        return invalid;
    default:
        return {};
    }
}

ALint sourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

} // namespace

MediaPlayer::~MediaPlayer() {
    close();
}

void MediaPlayer::Open() {
    close();
    AudioDevice::quietLibraries();
    SoundFile sound = SoundFile::open(FileName);
    const std::int64_t frames = std::max(sound.announcedFrames(), sound.frames());
    if (frames > INT_MAX / (sound.channels() * std::int64_t(sizeof(std::int16_t)))) {
        throw EMCIDeviceError::cannotOpen(FileName, kNoMemory);
    }
    open_ = true;
    loaded_ = false;
    asked_ = PlayerMode::Stopped;
    // Finding the output and decoding a long music take a while; the program goes on meanwhile.
    AudioDevice::loadStarted();
    loading_ =
        std::async(std::launch::async, [this, sound = std::move(sound), path = FileName]() mutable {
            load(sound, path);
            AudioDevice::loadFinished();
        });
}

void MediaPlayer::load(SoundFile& sound, const std::string& path) {
    if (std::optional<std::string> failure = reachOutput()) {
        {
            const std::lock_guard lock(mutex_);
            open_ = false;
            loaded_ = true;
        }
        if (OnOutputFailure) {
            OnOutputFailure(EMCIDeviceError::cannotOpen(path, *failure));
        }
        return;
    }
    try {
        sound.finish();
    } catch (...) {
        // Out of memory on the way: what was decoded is played.
    }
    const std::size_t bytes = sound.samples().size() * sizeof(std::int16_t);
    alBufferData(buffer_, sound.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 sound.samples().data(), static_cast<ALsizei>(bytes), sound.sampleRate());
    // A sound the output refuses stays silent, like a play that fails.
    finishLoading(alGetError() == AL_NO_ERROR ? sound.frames() : 0);
}

std::optional<std::string> MediaPlayer::reachOutput() {
    std::shared_ptr<AudioDevice> device = AudioDevice::acquire();
    if (device == nullptr) {
        return kNoOutput;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        return loadFailure(error, kTooManySounds);
    }
    ALuint source = 0;
    alGenSources(1, &source);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return loadFailure(error, kTooManySounds);
    }
    // Heard as recorded: at the listener, whichever way the listener moves.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alGetError();
    const std::lock_guard lock(mutex_);
    device_ = std::move(device);
    buffer_ = buffer;
    source_ = source;
    return std::nullopt;
}

void MediaPlayer::finishLoading(std::int64_t frames) {
    const std::lock_guard lock(mutex_);
    if (frames > 0) {
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
    }
    frames_ = frames;
    switch (asked_) {
    case PlayerMode::Playing:
        alSourcePlay(source_);
        break;
    case PlayerMode::Paused:
        alSourcePlay(source_);
        alSourcePause(source_);
        break;
    default:
        break;
    }
    alGetError();
    loaded_ = true;
}

void MediaPlayer::waitLoaded() const {
    if (loading_.valid()) {
        loading_.wait();
    }
}

void MediaPlayer::Play() {
    const std::lock_guard lock(mutex_);
    if (!open_) {
        throw EMCIDeviceError(kNoDeviceOpenMessage);
    }
    if (!loaded_) {
        asked_ = PlayerMode::Playing;
        return;
    }
    // Play on a playing source would start it over. On a paused one it resumes; a stopped one
    // has run to its end, where the source has rewound itself, so it starts from the start.
    if (sourceState(source_) != AL_PLAYING) {
        alSourcePlay(source_);
    }
    // A failing play is not reported: the sound just does not start.
    alGetError();
}

void MediaPlayer::Pause() {
    const std::lock_guard lock(mutex_);
    if (!open_) {
        throw EMCIDeviceError(kNoDeviceOpenMessage);
    }
    if (!loaded_) {
        if (asked_ == PlayerMode::Playing) {
            asked_ = PlayerMode::Paused;
        } else if (asked_ == PlayerMode::Paused) {
            asked_ = PlayerMode::Playing;
        }
        return;
    }
    switch (sourceState(source_)) {
    case AL_PLAYING:
        alSourcePause(source_);
        break;
    case AL_PAUSED:
        alSourcePlay(source_);
        break;
    default:
        break;
    }
    alGetError();
}

PlayerMode MediaPlayer::Mode() const {
    const std::lock_guard lock(mutex_);
    if (!open_) {
        return PlayerMode::NotOpen;
    }
    if (!loaded_) {
        return asked_;
    }
    switch (sourceState(source_)) {
    case AL_PLAYING:
        return PlayerMode::Playing;
    case AL_PAUSED:
        return PlayerMode::Paused;
    default:
        return PlayerMode::Stopped;
    }
}

std::int64_t MediaPlayer::Position() const {
    waitLoaded();
    if (!isOpen()) {
        return 0;
    }
    // Nothing but the end stops a source here, and the source then reports the start.
    if (sourceState(source_) == AL_STOPPED) {
        return frames_;
    }
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

std::int64_t MediaPlayer::Length() const {
    waitLoaded();
    return isOpen() ? frames_ : 0;
}

void MediaPlayer::close() {
    waitLoaded();
    loading_ = {};
    if (source_ != 0) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
        alDeleteBuffers(1, &buffer_);
        alGetError();
    }
    open_ = false;
    source_ = 0;
    buffer_ = 0;
    frames_ = 0;
    device_.reset();
}

bool MediaPlayer::isOpen() const {
    const std::lock_guard lock(mutex_);
    return open_;
}

} // namespace sound
