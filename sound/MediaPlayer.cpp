#include "sound/MediaPlayer.h"

#include "sound/AudioDevice.h"
#include "sound/EMCIDeviceError.h"
#include "sound/SoundFile.h"

#include <AL/al.h>
#include <algorithm>
#include <climits>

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
    SoundFile sound = SoundFile::open(FileName);
    const std::int64_t frames = std::max(sound.announcedFrames(), sound.frames());
    if (frames > INT_MAX / (sound.channels() * std::int64_t(sizeof(std::int16_t)))) {
        throw EMCIDeviceError::cannotOpen(FileName, kNoMemory);
    }
    std::shared_ptr<AudioDevice> device = AudioDevice::acquire();
    if (device == nullptr) {
        throw EMCIDeviceError::cannotOpen(FileName, kNoOutput);
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        throw EMCIDeviceError::cannotOpen(FileName, loadFailure(error, kTooManySounds));
    }
    ALuint source = 0;
    alGenSources(1, &source);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        throw EMCIDeviceError::cannotOpen(FileName, loadFailure(error, kTooManySounds));
    }
    // Heard as recorded: at the listener, whichever way the listener moves.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alGetError();
    device_ = std::move(device);
    buffer_ = buffer;
    source_ = source;
    frames_ = 0;
    loaded_ = false;
    asked_ = PlayerMode::Stopped;
    // A long music takes a while to decode; the program goes on meanwhile.
    device_->loadStarted();
    loading_ = std::async(
        std::launch::async, [this, sound = std::move(sound), device = device_]() mutable {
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
            device->loadFinished();
        });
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
    requireOpen();
    const std::lock_guard lock(mutex_);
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
    requireOpen();
    const std::lock_guard lock(mutex_);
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
    if (device_ == nullptr) {
        return PlayerMode::NotOpen;
    }
    const std::lock_guard lock(mutex_);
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
    if (device_ == nullptr) {
        return 0;
    }
    waitLoaded();
    // Nothing but the end stops a source here, and the source then reports the start.
    if (sourceState(source_) == AL_STOPPED) {
        return frames_;
    }
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

std::int64_t MediaPlayer::Length() const {
    if (device_ == nullptr) {
        return 0;
    }
    waitLoaded();
    return frames_;
}

void MediaPlayer::close() {
    if (device_ == nullptr) {
        return;
    }
    waitLoaded();
    loading_ = {};
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    alDeleteBuffers(1, &buffer_);
    alGetError();
    source_ = 0;
    buffer_ = 0;
    frames_ = 0;
    device_.reset();
}

void MediaPlayer::requireOpen() const {
    if (device_ == nullptr) {
        throw EMCIDeviceError(kNoDeviceOpenMessage);
    }
}

} // namespace sound
