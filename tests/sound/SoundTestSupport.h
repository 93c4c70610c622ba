#pragma once

#include "sound/PlayerMode.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <sndfile.h>
#include <string>
#include <string_view>
#include <vector>

// Formats the tests write their sounds in.
inline constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
inline constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

// Amplitude of the test tones, full scale at 1: 8000 in 16-bit samples.
inline constexpr double kToneAmplitude = 8000.0 / 32768.0;

// How a test sound is made: a sine tone of one length in one format.
struct Tone {
    int format = kWav16;
    int sampleRate = 48000;
    int channels = 1;
    std::chrono::milliseconds length{300};

    // Number of sample frames the tone holds.
    std::int64_t frames() const { return length.count() * sampleRate / 1000; }
};

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class SoundFolder {
public:
    SoundFolder();
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;
    ~SoundFolder();

    // Full path of a relative path ('/' separators) inside the folder; nothing is made.
    std::string path(const std::string& relative) const;

    // Writes a tone at a relative path, making its folders first; returns its full path.
    std::string writeTone(const std::string& relative, const Tone& tone) const;

    // Writes bytes at a relative path, making its folders first; returns its full path.
    std::string writeBytes(const std::string& relative, std::string_view bytes) const;

    // Makes a folder at a relative path, with its parents; returns its full path.
    std::string makeFolder(const std::string& relative) const;

private:
    std::filesystem::path root_;
};

// The largest sample magnitude of decoded sound; 0 for silence.
int peak(const std::vector<std::int16_t>& samples);

// The largest sample magnitude of mixed sound, full scale at 1; 0 for silence.
float peak(const std::vector<float>& samples);

namespace sound {

// Names the mode in test failure messages.
void PrintTo(PlayerMode mode, std::ostream* os);

} // namespace sound
