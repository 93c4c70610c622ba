#pragma once

#include "sound/PlayerMode.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sound {

class AudioDevice;

// Plays one sound file on the shared audio device: open, play, pause and the mode query.
// Play never waits for the sound; everything else returns once done.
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
    std::int64_t Length() const { return frames_; }

private:
    void close();
    void requireOpen() const;

    std::shared_ptr<AudioDevice> device_;
    unsigned int buffer_ = 0;
    unsigned int source_ = 0;
    std::int64_t frames_ = 0;
};

} // namespace sound
