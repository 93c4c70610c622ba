#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sound {

// A sound file decoded to interleaved signed 16-bit samples, ready to play. Opening checks the
// file and decodes its first part, so that every reason it cannot be played is known at once;
// the rest may be decoded later, on any thread.
class SoundFile {
public:
    // Decodes the whole WAV or MP3 file at path; throws EMCIDeviceError naming path and the
    // reason.
    static SoundFile decode(const std::string& path);

    // Opens and checks the file at path and decodes its first part; throws like decode().
    static SoundFile open(const std::string& path);

    SoundFile(SoundFile&&) noexcept;
    SoundFile& operator=(SoundFile&&) noexcept;
    ~SoundFile();

    // Decodes the rest of the file, then lets the file go. A read failing on the way ends the
    // sound there; never throws but for lack of memory.
    void finish();

    // For playing as it decodes: hands out up to count frames into frames (count times
    // channels() samples), those decoded by the opening first; 0 at the end of the sound or
    // once a read fails. Nothing is kept, so a sound of any length costs what one read costs.
    std::int64_t read(std::int16_t* frames, std::int64_t count);

    // Goes back to the start of the sound for read(); false when the file cannot be read again.
    bool rewind();

    // Samples per second of one channel.
    int sampleRate() const { return sampleRate_; }

    // 1 or 2; other counts do not decode.
    int channels() const { return channels_; }

    // The length the file announces, in sample frames; an estimate for some formats, 0 when
    // the file announces none.
    std::int64_t announcedFrames() const { return announcedFrames_; }

    // True when the announced length is the sound's exact length, as a WAV file's is.
    bool announcesExactly() const { return announcesExactly_; }

    // Number of sample frames decoded so far, one sample per channel each; never 0.
    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }

    // The frames decoded so far one after another, channels interleaved within each.
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    struct Decoder;

    SoundFile() = default;
    // Decodes up to count frames more; false when the decoder has stopped.
    bool readMore(std::int64_t count);

    std::string path_;
    std::unique_ptr<Decoder> decoder_; // null once the whole file is decoded
    std::size_t handedOut_ = 0;        // samples of samples_ that read() has handed out
    int sampleRate_ = 0;
    int channels_ = 1;
    std::int64_t announcedFrames_ = 0;
    bool announcesExactly_ = false;
    std::vector<std::int16_t> samples_;
};

} // namespace sound
