#pragma once

#include <QString>
#include <cstdint>
#include <vector>

inline constexpr int kSampleRate = 44100;

enum class AudioContainer { Wav, Mp3 };

// Writes interleaved 16-bit samples at 44.1 kHz as a PCM WAV file or an MPEG layer III file;
// throws std::runtime_error when the file cannot be written.
void writeAudio(const QString& path, AudioContainer container, int channels,
                const std::vector<std::int16_t>& samples);

// Converts samples in [-1, 1] to 16-bit values, rounding to nearest.
std::vector<std::int16_t> toPcm16(const std::vector<float>& samples);
