#include "sound/AudioDevice.h"

#include "platform/Files.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace sound {

namespace {

// Length of sound mixed at a time by the real-time loopback thread and by render(); streaming
// players are topped up between steps.
constexpr std::chrono::milliseconds kMixStep{10};

// How often streaming players are topped up beside a sound card; far less than what they queue.
constexpr std::chrono::milliseconds kFeedStep{20};

struct Shared {
    std::mutex mutex;
    std::weak_ptr<AudioDevice> device;
    AudioDevice::Output output = AudioDevice::Output::Default;
    bool exitHookSet = false;
    int holds = 0;
    std::condition_variable released;

    std::mutex loadsMutex;
    std::condition_variable loadsDone;
    int loadsInFlight = 0;
};

// Never destroyed: players destroyed during static destruction still reach it.
Shared& shared() {
    static Shared* const instance = new Shared;
    return *instance;
}

struct LoopbackCalls {
    LPALCLOOPBACKOPENDEVICESOFT openDevice;
    LPALCRENDERSAMPLESSOFT renderSamples;
};

// The loopback entry points, or null when the library lacks them.
const LoopbackCalls* loopbackCalls() {
    static const LoopbackCalls calls{
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT")),
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT")),
    };
    if (calls.openDevice == nullptr || calls.renderSamples == nullptr) {
        return nullptr;
    }
    return &calls;
}

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

} // namespace

struct AudioDevice::Handles {
    ALCdevice* device;
    ALCcontext* context;
};

AudioDevice::AudioDevice(std::unique_ptr<Handles> handles, Output output)
    : handles_(std::move(handles)), output_(output) {}

AudioDevice::~AudioDevice() {
    stopMixing();
    if (alcGetCurrentContext() == handles_->context) {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(handles_->context);
    alcCloseDevice(handles_->device);
}

// The program writes nothing to the terminal. OpenAL reads its log level once, at its first
// call; ALSA, which OpenAL loads to look for a sound card, reports a missing card through its
// own error handler. A log level set by the user keeps both talking.
void AudioDevice::quietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) {
            return;
        }
        platform::setEnvironmentDefault("ALSOFT_LOGLEVEL", "0");
        // Left loaded on purpose: OpenAL shares this copy, and the handler must stay in place.
        // Where there is no ALSA, as on Windows, there is nothing to quieten.
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(platform::sharedLibraryFunction(
                "libasound.so.2", "snd_lib_error_set_handler"))) {
            set(&ignoreAlsaMessage);
        }
    });
}

void AudioDevice::setOutput(Output output) {
    Shared& state = shared();
    const std::lock_guard lock(state.mutex);
    state.output = output;
}

std::shared_ptr<AudioDevice> AudioDevice::acquire() {
    Shared& state = shared();
    std::unique_lock lock(state.mutex);
    state.released.wait(lock, [&] { return state.holds == 0; });
    if (std::shared_ptr<AudioDevice> device = state.device.lock()) {
        return device;
    }
    std::shared_ptr<AudioDevice> device = open(state.output);
    // The mixing thread must end before OpenAL's own clean-up at exit, even when a player
    // outlives main().
    if (device != nullptr && (device->mixer_.joinable() || device->feeder_.joinable()) &&
        !state.exitHookSet) {
        state.exitHookSet = std::atexit(&AudioDevice::stopMixingAtExit) == 0;
    }
    state.device = device;
    return device;
}

bool AudioDevice::isOpen() {
    Shared& state = shared();
    const std::lock_guard lock(state.mutex);
    return !state.device.expired();
}

AudioDevice::OpeningHold::OpeningHold() {
    // The environment is set now, before the program starts threads of its own.
    quietLibraries();
    Shared& state = shared();
    const std::lock_guard lock(state.mutex);
    ++state.holds;
}

void AudioDevice::OpeningHold::release() {
    if (!held_) {
        return;
    }
    held_ = false;
    Shared& state = shared();
    {
        const std::lock_guard lock(state.mutex);
        --state.holds;
    }
    state.released.notify_all();
}

void AudioDevice::loadStarted() {
    Shared& state = shared();
    const std::lock_guard lock(state.loadsMutex);
    ++state.loadsInFlight;
}

void AudioDevice::loadFinished() {
    Shared& state = shared();
    {
        const std::lock_guard lock(state.loadsMutex);
        --state.loadsInFlight;
    }
    state.loadsDone.notify_all();
}

std::vector<float> AudioDevice::render(std::chrono::milliseconds duration) {
    Shared& state = shared();
    {
        // A player reaches the device on its loading thread: the device may open meanwhile.
        std::unique_lock lock(state.loadsMutex);
        state.loadsDone.wait(lock, [&] { return state.loadsInFlight == 0; });
    }
    std::shared_ptr<AudioDevice> device;
    {
        const std::lock_guard lock(state.mutex);
        device = state.device.lock();
    }
    if (device == nullptr || device->output_ != Output::ManualLoopback || duration.count() <= 0) {
        return {};
    }
    // In steps, as a real output mixes: streaming players top up their queues in between.
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(duration.count() * kLoopbackRate / 1000) * 2);
    for (auto done = std::chrono::milliseconds(0); done < duration; done += kMixStep) {
        device->feed();
        const std::vector<float> step = device->mix(
            static_cast<int>(std::min(kMixStep, duration - done).count() * kLoopbackRate / 1000));
        samples.insert(samples.end(), step.begin(), step.end());
    }
    return samples;
}

int AudioDevice::addFeeder(Feeder feeder) {
    const std::lock_guard lock(feedersMutex_);
    const int key = nextFeeder_++;
    feeders_.emplace(key, std::move(feeder));
    return key;
}

void AudioDevice::removeFeeder(int key) {
    const std::lock_guard lock(feedersMutex_);
    feeders_.erase(key);
}

void AudioDevice::feed() {
    const std::lock_guard lock(feedersMutex_);
    for (const auto& [key, feeder] : feeders_) {
        feeder();
    }
}

void AudioDevice::feedInRealTime() {
    while (!stopping_.load()) {
        feed();
        std::this_thread::sleep_for(kFeedStep);
    }
}

std::shared_ptr<AudioDevice> AudioDevice::open(Output output) {
    quietLibraries();
    if (output == Output::Default) {
        if (ALCdevice* device = alcOpenDevice(nullptr)) {
            if (ALCcontext* context = alcCreateContext(device, nullptr)) {
                alcMakeContextCurrent(context);
                std::shared_ptr<AudioDevice> result(
                    new AudioDevice(std::make_unique<Handles>(Handles{device, context}), output));
                result->feeder_ = std::thread(&AudioDevice::feedInRealTime, result.get());
                return result;
            }
            alcCloseDevice(device);
        }
        output = Output::Loopback;
    }
    const LoopbackCalls* calls = loopbackCalls();
    if (calls == nullptr) {
        return nullptr;
    }
    ALCdevice* device = calls->openDevice(nullptr);
    if (device == nullptr) {
        return nullptr;
    }
    // Float output is mixed without dither, so silence is exact and the same sound mixes to
    // the same samples.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kLoopbackRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    alcMakeContextCurrent(context);
    std::shared_ptr<AudioDevice> result(
        new AudioDevice(std::make_unique<Handles>(Handles{device, context}), output));
    if (output == Output::Loopback) {
        result->mixer_ = std::thread(&AudioDevice::mixInRealTime, result.get());
    }
    return result;
}

void AudioDevice::stopMixingAtExit() {
    Shared& state = shared();
    const std::lock_guard lock(state.mutex);
    if (const std::shared_ptr<AudioDevice> device = state.device.lock()) {
        device->stopMixing();
    }
}

std::vector<float> AudioDevice::mix(int frames) {
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    loopbackCalls()->renderSamples(handles_->device, samples.data(), frames);
    return samples;
}

void AudioDevice::mixInRealTime() {
    constexpr int frames = static_cast<int>(kLoopbackRate * kMixStep.count() / 1000);
    std::vector<float> scratch(static_cast<std::size_t>(frames) * 2);
    auto next = std::chrono::steady_clock::now();
    while (!stopping_.load()) {
        feed();
        loopbackCalls()->renderSamples(handles_->device, scratch.data(), frames);
        next += kMixStep;
        // After a stall, such as a suspended machine, go on from now instead of racing ahead.
        const auto now = std::chrono::steady_clock::now();
        if (now - next > 10 * kMixStep) {
            next = now;
        }
        std::this_thread::sleep_until(next);
    }
}

void AudioDevice::stopMixing() {
    stopping_.store(true);
    if (mixer_.joinable()) {
        mixer_.join();
    }
    if (feeder_.joinable()) {
        feeder_.join();
    }
}

} // namespace sound
