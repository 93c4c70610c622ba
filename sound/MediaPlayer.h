#pragma once

#include "sound/EMCIDeviceError.h"
#include "sound/PlayerMode.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sound {

class AudioDevice;
class SoundFile;

// Plays one sound file on the shared audio device: open, play, pause and the mode query.
// Play never waits for the sound; everything else returns once done. Opening checks the file
// and decodes its first part; a thread of its own then reaches the device, and a play or pause
// asked for meanwhile takes effect once it is there. The sound is decoded as it plays, into a
// few small buffers queued on the output, so a sound of any length costs the same memory.
class MediaPlayer {
public:
    // Full path of the sound file; only Open() reads it.
    std::string FileName;

    // Called on the loading thread when the output turns the sound down after Open() returned:
    // no sound output can be opened, or it has no room for one more sound. The player is not
    // open from then on. Set before Open().
    std::function<void(const EMCIDeviceError&)> OnOutputFailure;

    MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Closes the player; any sound it was playing stops.
    ~MediaPlayer();

    // Closes an open device, then opens FileName standing stopped at its start; throws
    // EMCIDeviceError naming the path and the reason, leaving the player not open. A failure
    // of the output itself may come later: see OnOutputFailure.
    void Open();

    // Starts the sound from where it stands, from the start when it stood at its end, and
    // returns at once; a sound already playing goes on. Throws EMCIDeviceError when not open.
    void Play();

    // Pauses a playing sound where it is, resumes a paused one, leaves any other alone.
    // Throws EMCIDeviceError when not open.
    void Pause();

    // The present mode; NotOpen when the player has no open device.
    PlayerMode Mode() const;

    // Where the sound stands, in sample frames of the file; Length() once it has run to its
    // end; 0 when not open.
    std::int64_t Position() const;

    // Length of the sound in sample frames of the file; 0 when not open.
    std::int64_t Length() const;

private:
    void close();
    // The loading thread's work: reaches the output and queues the start of the sound.
    void load(SoundFile& sound, const std::string& path);
    // Takes the shared device and the buffers and source on it; the reason when it cannot.
    std::optional<std::string> reachOutput();
    // Queues the start of the sound and applies what was asked for meanwhile.
    void finishLoading(SoundFile& sound);
    // Decodes the sound once to its end, keeping nothing, to learn its exact length.
    void measure(const std::string& path);
    // Waits until the output is reached and the length known.
    void waitLoaded() const;
    // The streaming, with mutex_ held: takes back the buffers played, decodes into them and
    // queues them again; starts the source again when it ran dry before the end.
    void topUp();
    // True when the whole sound has been queued and played.
    bool atEnd() const;
    // Empties the queue and goes back to the start of the sound.
    void rewind();

    static constexpr int kBuffers = 4;

    mutable std::mutex mutex_; // between the player's calls, the loading and the feeding
    bool open_ = false;
    std::shared_ptr<AudioDevice> device_;
    int feeder_ = -1;
    unsigned int buffers_[kBuffers] = {};
    std::vector<unsigned int> freeBuffers_; // not queued on the source
    std::deque<std::int64_t> queuedFrames_; // frames of each queued buffer, oldest first
    std::unique_ptr<SoundFile> sound_;      // the decoder, while the player is open
    std::vector<std::int16_t> scratch_;     // one buffer's decoded samples
    std::int64_t framesDone_ = 0;           // frames of this pass taken back from the queue
    bool decodedAll_ = false;               // this pass has reached the end of the file
    std::int64_t length_ = 0;               // frames of the sound; announced until decoded
    unsigned int source_ = 0;
    bool loaded_ = false;
    PlayerMode asked_ = PlayerMode::Stopped; // played or paused into: kept apart from the source,
                                             // which also stops when it runs dry
    std::future<void> loading_;
    std::atomic<bool> closing_{false}; // the loading thread's measuring gives up
};

} // namespace sound
