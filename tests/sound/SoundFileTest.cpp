#include "sound/SoundFile.h"

#include "SoundTestSupport.h"
#include "content/RegularFile.h"
#include "sound/EMCIDeviceError.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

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

// A failed open closes its own file once and nothing else. A file closed twice would close
// whatever another thread opened under the same number in between, as the background picture
// is read while the sounds open.
TEST(SoundFileOpen, AFailureClosesNoFileOfAnotherThread) {
    SoundFolder folder;
    const std::string notSound = folder.writeBytes("Suoni/Sfondo.wav", std::string(4096, 'x'));
    const std::string other = folder.writeTone("Immagini/other.wav", {});
    const auto otherSize = static_cast<long long>(std::filesystem::file_size(other));

    std::atomic<bool> opening = true;
    std::atomic<int> badReads = 0;
    std::thread reader([&] {
        std::vector<char> bytes(static_cast<std::size_t>(otherSize) + 1);
        while (opening) {
            content::RegularFile file(other, content::readCeiling::kSound);
            if (file.read(bytes.data(), bytes.size()) != otherSize)
                ++badReads;
        }
    });
    int refusals = 0;
    for (int attempt = 0; attempt < 500; ++attempt) {
        try {
            SoundFile::open(notSound);
        } catch (const sound::EMCIDeviceError&) {
            ++refusals;
        }
    }
    opening = false;
    reader.join();
    EXPECT_EQ(refusals, 500);
    EXPECT_EQ(badReads, 0);
}

} // namespace
