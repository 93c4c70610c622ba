#pragma once

#include "sound/EMCIDeviceError.h"
#include "sound/PlayerMode.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace sound {

class AudioDevice;
class SoundFile;

// Plays one sound file on the shared audio device: open, play, pause and the mode query.
// Play never waits for the sound; everything else returns once done. Opening checks the file
// and decodes its first part; a thread of its own then reaches the device and decodes the rest,
// and a play or pause asked for meanwhile takes effect as soon as the whole sound is there.
class MediaPlayer {
public:
    // Full path of the sound file; only Open() reads it.
    std::string FileName;

    // Called on the loading thread when the output turns the sound down after Open() returned:
    // no sound output can be opened, or it has no room for one more sound. The player is not
    // open from then on. Set before Open().
    std::function<void(const EMCIDeviceError&)> OnOutputFailure;

    MediaPlayer() = default;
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
    bool isOpen() const;
    // The loading thread's work: reaches the output, decodes the rest and hands it over.
    void load(SoundFile& sound, const std::string& path);
    // Takes the shared device and a buffer and source on it; the reason when it cannot.
    std::optional<std::string> reachOutput();
    // Hands the decoded sound to the source and applies what was asked for meanwhile.
    void finishLoading(std::int64_t frames);
    // Waits until the sound being loaded is complete.
    void waitLoaded() const;

    mutable std::mutex mutex_; // between the player's calls and the loading thread
    bool open_ = false;
    std::shared_ptr<AudioDevice> device_;
    unsigned int buffer_ = 0;
    unsigned int source_ = 0;
    std::int64_t frames_ = 0;
    bool loaded_ = false;
    PlayerMode asked_ = PlayerMode::Stopped; // the mode played or paused into while loading
    std::future<void> loading_;
};

} // namespace sound
