#include "sound/SoundFile.h"

#include "SoundTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using sound::SoundFile;

namespace {

struct DecodeCase {
    const char* name;
    const char* file;
    Tone tone;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundFileTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(SoundFileTest, DecodesEveryFrameOfTheTone) {
    SoundFolder folder;
    const Tone& tone = GetParam().tone;
    const SoundFile sound = SoundFile::decode(folder.writeTone(GetParam().file, tone));
    EXPECT_EQ(sound.sampleRate(), tone.sampleRate);
    EXPECT_EQ(sound.channels(), tone.channels);
    EXPECT_EQ(sound.frames(), tone.frames());
    EXPECT_EQ(sound.samples().size(), static_cast<std::size_t>(tone.frames() * tone.channels));
    // The tone's amplitude is 8000; lossy coding moves it a little.
    EXPECT_NEAR(peak(sound.samples()), 8000, 400);
}

const DecodeCase kDecodeCases[] = {
    {"WavMono48k", "a.wav", {kWav16, 48000, 1, 300ms}},
    {"WavStereo44k", "a.wav", {kWav16, 44100, 2, 2000ms}},
    {"Wav24Bit", "a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 22050, 1, 100ms}},
    {"Mp3Mono48k", "a.mp3", {kMp3, 48000, 1, 300ms}},
    {"Mp3Stereo44k", "a.mp3", {kMp3, 44100, 2, 2000ms}},
    // What decides is the content, not the name.
    {"Mp3NamedWav", "a.wav", {kMp3, 44100, 1, 300ms}},
};

INSTANTIATE_TEST_SUITE_P(Table, SoundFileTest, testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
