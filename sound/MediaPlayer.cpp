#include "sound/MediaPlayer.h"

#include "sound/AudioDevice.h"
#include "sound/EMCIDeviceError.h"
#include "sound/SoundFile.h"

#include <AL/al.h>
#include <algorithm>
#include <optional>

namespace sound {

namespace {

constexpr const char* kNoOutput = "no sound output can be opened";
constexpr const char* kNoMemory = "there is not enough memory for the sound";
constexpr const char* kTooManySounds = "too many sounds are open at once";

// Frames decoded into one queued buffer: about a sixth of a second, so that the few buffers
// queued hold well over the time between two top-ups.
constexpr std::int64_t kFramesPerBuffer = 8192;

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

MediaPlayer::MediaPlayer() = default;

MediaPlayer::~MediaPlayer() {
    close();
}

void MediaPlayer::Open() {
    close();
    AudioDevice::quietLibraries();
    SoundFile sound = SoundFile::open(FileName);
    open_ = true;
    loaded_ = false;
    asked_ = PlayerMode::Stopped;
    length_ = std::max(sound.announcedFrames(), sound.frames());
    // Finding the output takes a while; the program goes on meanwhile.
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
    const bool exact = sound.announcesExactly();
    finishLoading(sound);
    feeder_ = device_->addFeeder([this] {
        const std::lock_guard lock(mutex_);
        topUp();
    });
    if (!exact) {
        measure(path);
    }
}

void MediaPlayer::measure(const std::string& path) {
    {
        const std::lock_guard lock(mutex_);
        if (decodedAll_) {
            return;
        }
    }
    std::int64_t frames = 0;
    try {
        SoundFile sound = SoundFile::open(path);
        std::vector<std::int16_t> scratch(
            static_cast<std::size_t>(kFramesPerBuffer * sound.channels()));
        while (!closing_.load()) {
            const std::int64_t got = sound.read(scratch.data(), kFramesPerBuffer);
            if (got <= 0) {
                break;
            }
            frames += got;
        }
    } catch (const EMCIDeviceError&) {
        return;
    }
    const std::lock_guard lock(mutex_);
    // The stream's own count wins: it is what plays.
    if (!decodedAll_ && !closing_.load()) {
        length_ = frames;
    }
}

std::optional<std::string> MediaPlayer::reachOutput() {
    std::shared_ptr<AudioDevice> device = AudioDevice::acquire();
    if (device == nullptr) {
        return kNoOutput;
    }
    alGetError();
    ALuint buffers[kBuffers] = {};
    alGenBuffers(kBuffers, buffers);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        return loadFailure(error, kTooManySounds);
    }
    ALuint source = 0;
    alGenSources(1, &source);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        alDeleteBuffers(kBuffers, buffers);
        return loadFailure(error, kTooManySounds);
    }
    // Heard as recorded: at the listener, whichever way the listener moves.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alGetError();
    const std::lock_guard lock(mutex_);
    device_ = std::move(device);
    std::copy(std::begin(buffers), std::end(buffers), buffers_);
    freeBuffers_.assign(std::begin(buffers), std::end(buffers));
    source_ = source;
    return std::nullopt;
}

void MediaPlayer::finishLoading(SoundFile& sound) {
    const std::lock_guard lock(mutex_);
    sound_ = std::make_unique<SoundFile>(std::move(sound));
    scratch_.resize(static_cast<std::size_t>(kFramesPerBuffer * sound_->channels()));
    framesDone_ = 0;
    decodedAll_ = false;
    queuedFrames_.clear();
    topUp();
    loaded_ = true;
    // Played or paused while loading: the source follows now.
    if (asked_ != PlayerMode::Stopped && !queuedFrames_.empty()) {
        alSourcePlay(source_);
        if (asked_ == PlayerMode::Paused) {
            alSourcePause(source_);
        }
    }
    alGetError();
}

void MediaPlayer::topUp() {
    if (sound_ == nullptr) {
        return;
    }
    ALint played = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0 && !queuedFrames_.empty(); --played) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        framesDone_ += queuedFrames_.front();
        queuedFrames_.pop_front();
        freeBuffers_.push_back(buffer);
    }
    // A stopped source counts every buffer as played, even one queued after it stopped: it
    // stands at its start again before new ones come.
    if (sourceState(source_) == AL_STOPPED) {
        alSourceRewind(source_);
    }
    while (!freeBuffers_.empty() && !decodedAll_) {
        const std::int64_t got = sound_->read(scratch_.data(), kFramesPerBuffer);
        if (got <= 0) {
            // The end, or a read failing on the way: the sound ends there.
            decodedAll_ = true;
            length_ = framesDone_;
            for (const std::int64_t frames : queuedFrames_) {
                length_ += frames;
            }
            break;
        }
        const ALuint buffer = freeBuffers_.back();
        alBufferData(buffer, sound_->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     scratch_.data(),
                     static_cast<ALsizei>(got * sound_->channels() *
                                          static_cast<std::int64_t>(sizeof(std::int16_t))),
                     sound_->sampleRate());
        alSourceQueueBuffers(source_, 1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            // The output refuses the sound: it stays silent, like a play that fails.
            decodedAll_ = true;
            length_ = framesDone_;
            break;
        }
        freeBuffers_.pop_back();
        queuedFrames_.push_back(got);
    }
    // Run dry before the end, as when the machine was too busy to top up in time.
    if (asked_ == PlayerMode::Playing && sourceState(source_) == AL_INITIAL &&
        !queuedFrames_.empty() && framesDone_ > 0) {
        alSourcePlay(source_);
    }
    alGetError();
}

bool MediaPlayer::atEnd() const {
    if (!decodedAll_) {
        return false;
    }
    if (queuedFrames_.empty()) {
        return true;
    }
    if (sourceState(source_) != AL_STOPPED) {
        return false;
    }
    ALint played = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
    return played >= static_cast<ALint>(queuedFrames_.size());
}

void MediaPlayer::rewind() {
    alSourceRewind(source_);
    alSourcei(source_, AL_BUFFER, 0);
    freeBuffers_.assign(std::begin(buffers_), std::end(buffers_));
    queuedFrames_.clear();
    framesDone_ = 0;
    decodedAll_ = false;
    if (!sound_->rewind()) {
        // The file went away: the sound has nothing more to play.
        decodedAll_ = true;
        length_ = 0;
    }
    topUp();
    alGetError();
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
    // Play on a playing sound goes on; on a paused one it resumes; one that has run to its end
    // starts from the start.
    if (asked_ == PlayerMode::Playing && !atEnd()) {
        return;
    }
    if (atEnd()) {
        rewind();
    }
    asked_ = PlayerMode::Playing;
    if (!queuedFrames_.empty()) {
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
    if (asked_ == PlayerMode::Playing && !atEnd()) {
        alSourcePause(source_);
        asked_ = PlayerMode::Paused;
    } else if (asked_ == PlayerMode::Paused) {
        asked_ = PlayerMode::Playing;
        if (!queuedFrames_.empty()) {
            alSourcePlay(source_);
        }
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
    if (asked_ == PlayerMode::Playing && atEnd()) {
        return PlayerMode::Stopped;
    }
    return asked_;
}

std::int64_t MediaPlayer::Position() const {
    waitLoaded();
    const std::lock_guard lock(mutex_);
    if (!open_) {
        return 0;
    }
    if (atEnd()) {
        return length_;
    }
    // The offset counts from the oldest buffer still queued, played or not.
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return framesDone_ + offset;
}

std::int64_t MediaPlayer::Length() const {
    waitLoaded();
    const std::lock_guard lock(mutex_);
    return open_ ? length_ : 0;
}

void MediaPlayer::close() {
    closing_.store(true);
    waitLoaded();
    closing_.store(false);
    loading_ = {};
    // Outside the lock: a running feeder holds it.
    if (feeder_ >= 0) {
        device_->removeFeeder(feeder_);
        feeder_ = -1;
    }
    const std::lock_guard lock(mutex_);
    if (source_ != 0) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        alDeleteBuffers(kBuffers, buffers_);
        alGetError();
    }
    open_ = false;
    loaded_ = false;
    source_ = 0;
    std::fill(std::begin(buffers_), std::end(buffers_), 0u);
    freeBuffers_.clear();
    queuedFrames_.clear();
    sound_.reset();
    scratch_ = {};
    framesDone_ = 0;
    decodedAll_ = false;
    length_ = 0;
    device_.reset();
}

} // namespace sound
