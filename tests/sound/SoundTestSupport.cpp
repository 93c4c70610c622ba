/*
 * Gives the sound tests real files to decode and small helpers to judge the result. A SoundFolder
 * takes a new folder on construction, its write methods create files beneath it and hand back full
 * paths, and its destructor deletes the whole tree, so a path must not be used once the folder
 * object is gone. Tones are written through libsndfile; the peak functions then measure how loud
 * decoded or mixed samples are.
 */
#include "SoundTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

SoundFolder::SoundFolder() {
    std::random_device random;
    // create_directory returns false when the folder already exists, so the folder of another run
    // is not taken over; the loop then draws a new number. Other failures throw at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / ("vetrina-sound-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            root_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("no free temporary folder name");
}

SoundFolder::~SoundFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the process.
    std::filesystem::remove_all(root_, ignored);
}

std::string SoundFolder::path(const std::string& relative) const {
    return (root_ / relative).string();
}

std::string SoundFolder::writeTone(const std::string& relative, const Tone& tone) const {
    const std::string file = path(relative);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    SF_INFO info{};
    info.samplerate = tone.sampleRate;
    info.channels = tone.channels;
    info.format = tone.format;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (out == nullptr) {
        // With no handle to ask, sf_strerror(nullptr) gives the error of the failed open.
        throw std::runtime_error("cannot write " + file + ": " + sf_strerror(nullptr));
    }
    const auto frames = static_cast<std::size_t>(tone.frames());
    const auto channels = static_cast<std::size_t>(tone.channels);
    // Written as floats: the MP3 writer of libsndfile 1.2 garbles 16-bit stereo input.
    std::vector<float> samples(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * M_PI * 440.0 * static_cast<double>(i) / tone.sampleRate;
        for (std::size_t c = 0; c < channels; ++c) {
            // Samples are interleaved: with 2 channels, frame 3 fills places 6 and 7, both with
            // the same value.
            samples[i * channels + c] = static_cast<float>(kToneAmplitude * std::sin(phase));
        }
    }
    const sf_count_t written =
        sf_writef_float(out, samples.data(), static_cast<sf_count_t>(frames));
    // Closed before the count is checked, so the handle is released on the throwing path too.
    sf_close(out);
    if (written != static_cast<sf_count_t>(frames)) {
        throw std::runtime_error("cannot write all of " + file);
    }
    return file;
}

std::string SoundFolder::writeBytes(const std::string& relative, std::string_view bytes) const {
    const std::string file = path(relative);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string SoundFolder::makeFolder(const std::string& relative) const {
    const std::string folder = path(relative);
    std::filesystem::create_directories(folder);
    return folder;
}

int peak(const std::vector<std::int16_t>& samples) {
    int loudest = 0;
    for (const std::int16_t sample : samples) {
        // Widened first, because the magnitude of -32768 is 32768, which 16 bits cannot hold.
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return loudest;
}

float peak(const std::vector<float>& samples) {
    float loudest = 0.0f;
    for (const float sample : samples) {
        loudest = std::max(loudest, std::abs(sample));
    }
    return loudest;
}

namespace sound {

void PrintTo(PlayerMode mode, std::ostream* os) {
    switch (mode) {
    case PlayerMode::NotOpen:
        *os << "NotOpen";
        return;
    case PlayerMode::NotReady:
        *os << "NotReady";
        return;
    case PlayerMode::Stopped:
        *os << "Stopped";
        return;
    case PlayerMode::Playing:
        *os << "Playing";
        return;
    case PlayerMode::Recording:
        *os << "Recording";
        return;
    case PlayerMode::Seeking:
        *os << "Seeking";
        return;
    case PlayerMode::Paused:
        *os << "Paused";
        return;
    case PlayerMode::Open:
        *os << "Open";
        return;
    }
    *os << static_cast<int>(mode);
}

} // namespace sound
