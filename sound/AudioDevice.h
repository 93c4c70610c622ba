#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sound {

// The one sound output that all players of the process share, with its mixing context.
class AudioDevice {
public:
    // Where the shared device sends its sound.
    enum class Output {
        // The system's default output; Loopback when there is none.
        Default,
        // Mixed in real time by a thread of its own and thrown away: nothing is heard, yet
        // players behave as with a sound card.
        Loopback,
        // Mixed only when render() is called, so that time passes by steps.
        ManualLoopback,
    };

    // Sets the output used the next time the device opens; an open device keeps its own.
    static void setOutput(Output output);

    // The shared device, opened on first use and closed when the last holder lets it go;
    // null when no output at all can be opened. Waits while the opening is held.
    static std::shared_ptr<AudioDevice> acquire();

    // True while the shared device is open.
    static bool isOpen();

    // While a hold lives and is not released, the shared device does not open: players opened
    // meanwhile check their file at once and reach the output once every hold is released. A
    // program holds the opening through its start, since finding a sound output takes a while
    // and competes with the first frame for the processor. Closing such a player waits for the
    // release.
    class OpeningHold {
    public:
        OpeningHold();
        ~OpeningHold() { release(); }
        OpeningHold(const OpeningHold&) = delete;
        OpeningHold& operator=(const OpeningHold&) = delete;

        // Lets the device open; later calls do nothing.
        void release();

    private:
        bool held_ = true;
    };

    // Keeps the libraries behind the output from writing to the terminal. This sets the
    // environment, so it runs on the thread that opens players, before any other thread can
    // read the environment; later calls do nothing.
    static void quietLibraries();

    // Mixes duration of sound on a ManualLoopback device and returns it, stereo interleaved,
    // full scale at 1; returns nothing when no such device is open. Sounds still loading are
    // waited for first, so that time passes the same however long they take to decode.
    static std::vector<float> render(std::chrono::milliseconds duration);

    // Players tell of each sound they load on a thread of their own.
    static void loadStarted();
    static void loadFinished();

    // Frames per second of the loopback outputs.
    static constexpr int kLoopbackRate = 48000;

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Stops the mixing thread, then closes the context and the device.
    ~AudioDevice();

    // The output this device was opened for; Loopback also when Default found no sound card.
    Output output() const { return output_; }

    // Tops up the sound a streaming player has queued: called every few milliseconds while the
    // output plays, and between the steps of render() on a ManualLoopback output.
    using Feeder = std::function<void()>;

    // Adds a feeder and returns its key for removeFeeder().
    int addFeeder(Feeder feeder);

    // Removes a feeder; once this returns it is not running and never runs again. Must not be
    // called from a feeder or while holding anything a feeder takes.
    void removeFeeder(int key);

private:
    // The OpenAL device and context, kept out of this header.
    struct Handles;

    AudioDevice(std::unique_ptr<Handles> handles, Output output);

    static std::shared_ptr<AudioDevice> open(Output output);
    static void stopMixingAtExit();

    std::vector<float> mix(int frames);
    void mixInRealTime();
    void feedInRealTime();
    void feed();
    void stopMixing();

    std::unique_ptr<Handles> handles_;
    Output output_;
    std::atomic<bool> stopping_{false};
    std::thread mixer_;  // the real-time loopback's mixing, which feeds too
    std::thread feeder_; // the feeding beside a sound card, which mixes by itself
    std::mutex feedersMutex_;
    std::map<int, Feeder> feeders_;
    int nextFeeder_ = 0;
};

} // namespace sound
