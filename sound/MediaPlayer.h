#pragma once

#include "sound/PlayerMode.h"

#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>

namespace sound {

class AudioDevice;

// Plays one sound file on the shared audio device: open, play, pause and the mode query.
// Play never waits for the sound; everything else returns once done. Opening checks the file
// and decodes its first part; the rest is decoded on a thread of its own, and a play or pause
// asked for meanwhile takes effect as soon as the whole sound is there.
class MediaPlayer {
public:
    // Full path of the sound file; only Open() reads it.
    std::string FileName;

    MediaPlayer() = default;
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Closes the player; any sound it was playing stops.
    ~MediaPlayer();

    // Closes an open device, then opens FileName standing stopped at its start; throws
    // EMCIDeviceError naming the path and the reason, leaving the player not open.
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
    void requireOpen() const;
    // Waits until the sound being loaded is complete.
    void waitLoaded() const;
    // Hands the decoded sound to the source and applies what was asked for meanwhile.
    void finishLoading(std::int64_t frames);

    std::shared_ptr<AudioDevice> device_;
    unsigned int buffer_ = 0;
    unsigned int source_ = 0;
    std::int64_t frames_ = 0;

    mutable std::mutex mutex_; // between the player's calls and the loading thread
    std::future<void> loading_;
    bool loaded_ = false;
    PlayerMode asked_ = PlayerMode::Stopped; // the mode played or paused into while loading
};

} // namespace sound
