#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sound {

// A whole sound file decoded to interleaved signed 16-bit samples, ready to play.
class SoundFile {
public:
    // Decodes the WAV or MP3 file at path; throws EMCIDeviceError naming path and the reason.
    static SoundFile decode(const std::string& path);

    // Samples per second of one channel.
    int sampleRate() const { return sampleRate_; }

    // 1 or 2; other counts do not decode.
    int channels() const { return channels_; }

    // Number of sample frames, one sample per channel each; never 0.
    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }

    // The frames one after another, channels interleaved within each.
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    SoundFile(int sampleRate, int channels, std::vector<std::int16_t> samples)
        : sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

} // namespace sound
