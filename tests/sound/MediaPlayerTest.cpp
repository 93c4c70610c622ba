/*
 * Drives a player through opening, playing, pausing, reaching the end and failing, and compares
 * its mode, position and loudness after each step. Sound time moves only when advance() renders
 * it, so positions can be checked to the frame or nearly so. One fixture repeats the basic
 * operations over a table of formats, rates and lengths. Further cases cover memory while
 * streaming, operations issued straight after opening, an output whose opening is held back, and
 * players sharing that output.
 */
#include "sound/MediaPlayer.h"

#include "SoundTestSupport.h"
#include "sound/AudioDevice.h"
#include "sound/EMCIDeviceError.h"
#include "tests/support/PeakMemory.h"

#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;
using sound::AudioDevice;
using sound::EMCIDeviceError;
using sound::MediaPlayer;
using sound::PlayerMode;

namespace {

// Lets time pass on the stepped output and returns the loudest sample mixed meanwhile.
float advance(std::chrono::milliseconds duration) {
    const std::vector<float> samples = AudioDevice::render(duration);
    // The output is stereo at 48 frames a millisecond, so 100 ms must give 9600 samples.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(duration.count() * 48 * 2))
        << "no stepped output is open";
    return peak(samples);
}

// Well below the loudness of a test tone as mixed, well above nothing.
constexpr float kAudible = 0.03f;

// --- a player that is not open ---

TEST(PlayerNotOpen, FileNameAloneOpensNothing) {
    SoundFolder folder;
    MediaPlayer player;
    // The default tone is a valid sound file, so only the absence of Open() can keep the player
    // from being open.
    player.FileName = folder.writeTone("Suoni/Sfondo.wav", {});
    EXPECT_EQ(player.Mode(), PlayerMode::NotOpen);
    EXPECT_NE(player.Mode(), PlayerMode::Stopped);
    EXPECT_NE(player.Mode(), PlayerMode::Playing);
    EXPECT_EQ(player.Length(), 0);
}

TEST(PlayerNotOpen, PlayAndPauseRaiseNoDeviceOpen) {
    MediaPlayer player;
    // Both operations go through one member pointer, so each must raise the same error text and
    // leave the mode unchanged.
    for (void (MediaPlayer::*operation)() : {&MediaPlayer::Play, &MediaPlayer::Pause}) {
        try {
            (player.*operation)();
            ADD_FAILURE() << "no exception";
        } catch (const EMCIDeviceError& error) {
            EXPECT_STREQ(error.what(), "No MCI device open");
        }
        EXPECT_EQ(player.Mode(), PlayerMode::NotOpen);
    }
}

// --- the operations on an open player, for each kind of file ---

struct SoundKind {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    const char* file;
    Tone tone;
};

// GoogleTest finds this by the argument's type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const SoundKind& kind, std::ostream* os) {
    *os << kind.name;
}

class PlayerTest : public testing::TestWithParam<SoundKind> {
protected:
    void SetUp() override {
        player.FileName = folder.writeTone(GetParam().file, GetParam().tone);
        player.Open();
    }

    // Frames of the file that play in duration; the output mixes at its own rate.
    static std::int64_t framesIn(std::chrono::milliseconds duration) {
        // In the file's own rate, not the output's: 100 ms of a 44100 Hz file is 4410 frames, of a
        // 48000 Hz one 4800.
        return duration.count() * GetParam().tone.sampleRate / 1000;
    }

    // Checks the position against the time played; resampling may round by a frame or two.
    void expectPlayed(std::chrono::milliseconds played) const {
        // At the output's own rate nothing is resampled, so the position must match exactly.
        const int slack = GetParam().tone.sampleRate == AudioDevice::kLoopbackRate ? 0 : 2;
        EXPECT_NEAR(player.Position(), framesIn(played), slack);
    }

    // Plays the sound through to its end and a little beyond.
    void playToTheEnd() {
        player.Play();
        // The extra 10 ms carry the player past the last frame even when resampling rounds.
        advance(GetParam().tone.length + 10ms);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(player.Mode(), PlayerMode::Stopped);
    }

    // Declared before the player, so it is destroyed after it: the folder is removed once the
    // player is gone.
    SoundFolder folder;
    MediaPlayer player;
};

TEST_P(PlayerTest, OpenStandsStoppedAtTheStartAndSilent) {
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(player.Length(), GetParam().tone.frames());
    // Rendering while stopped must give exact zeros and leave the position at 0.
    EXPECT_EQ(advance(100ms), 0.0f);
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), 0);
}

TEST_P(PlayerTest, PlayRightAfterOpenStartsAtTheBeginning) {
    player.Play();
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_GT(advance(100ms), kAudible);
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);
    expectPlayed(100ms);
}

TEST_P(PlayerTest, PlayWhilePlayingGoesOnWithoutStartingOver) {
    player.Play();
    advance(100ms);
    // Starting over would put the position back to 0; it must stay at 100 ms and then run on to
    // 150 ms.
    player.Play();
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);
    expectPlayed(100ms);
    advance(50ms);
    expectPlayed(150ms);
}

TEST_P(PlayerTest, PauseWhilePlayingHoldsThePositionInSilence) {
    player.Play();
    advance(100ms);
    player.Pause();
    EXPECT_EQ(player.Mode(), PlayerMode::Paused);
    expectPlayed(100ms);
    // The mixer fades a paused sound out, so these 10 ms may still be audible and are not checked.
    // The position must not count them either.
    advance(10ms);
    EXPECT_EQ(advance(500ms), 0.0f);
    EXPECT_EQ(player.Mode(), PlayerMode::Paused);
    expectPlayed(100ms);
}

TEST_P(PlayerTest, ResumingGoesOnFromThePauseByPlayOrByPause) {
    player.Play();
    advance(100ms);
    player.Pause();
    // Time spent paused is rendered but must not be added to the position, which is still 100 ms
    // at the next Play().
    advance(200ms);

    player.Play();
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);
    expectPlayed(100ms);
    EXPECT_GT(advance(50ms), kAudible);
    expectPlayed(150ms);

    player.Pause();
    advance(200ms);
    // Pause() on a paused player resumes it, just as Play() does.
    player.Pause();
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);
    expectPlayed(150ms);
    EXPECT_GT(advance(50ms), kAudible);
    expectPlayed(200ms);
}

TEST_P(PlayerTest, RunsToItsEndAndStandsThereInSilence) {
    playToTheEnd();
    // Exact for every kind, resampled ones included: no slack is allowed at the end.
    EXPECT_EQ(player.Position(), player.Length());
    EXPECT_EQ(advance(100ms), 0.0f);
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), player.Length());
}

TEST_P(PlayerTest, PlayAtTheEndStartsAgainFromTheBeginning) {
    playToTheEnd();
    player.Play();
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);
    // The position returns to 0 at the call itself, before any time is rendered.
    EXPECT_EQ(player.Position(), 0);
    EXPECT_GT(advance(100ms), kAudible);
    expectPlayed(100ms);
}

TEST_P(PlayerTest, PauseWhenStoppedDoesNothing) {
    // Pause() resumes only from a pause. On a stopped player, at the start or at the end, it must
    // not start the sound.
    player.Pause();
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(advance(100ms), 0.0f);
    EXPECT_EQ(player.Position(), 0);

    playToTheEnd();
    player.Pause();
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), player.Length());
}

TEST_P(PlayerTest, OpenAgainEndsTheSoundAndStandsAtTheStart) {
    player.Play();
    advance(100ms);
    player.Open();
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), 0);
    // No time is allowed for a fade here: the first samples after reopening must already be zero.
    EXPECT_EQ(advance(100ms), 0.0f);
    EXPECT_EQ(player.Position(), 0);
}

TEST_P(PlayerTest, FailedOpenLeavesThePlayerNotOpen) {
    player.Play();
    advance(100ms);
    // Only a path is formed and no file is written, so Open() has nothing to read. The sound that
    // was playing must not remain usable after the failure.
    player.FileName = folder.path("Suoni/Assente.wav");
    EXPECT_THROW(player.Open(), EMCIDeviceError);
    EXPECT_EQ(player.Mode(), PlayerMode::NotOpen);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_THROW(player.Play(), EMCIDeviceError);
}

// Each tone must outlast the longest stretch a test plays before expecting the player still to be
// playing, which is 200 ms; the shortest here lasts 250 ms.
const SoundKind kSoundKinds[] = {
    {"WavMono48k", "Suoni/Sfondo.wav", {kWav16, 48000, 1, 300ms}},
    {"WavStereo44k", "Suoni/Mouse.wav", {kWav16, 44100, 2, 250ms}},
    {"Mp3Mono48k", "Suoni/Click.mp3", {kMp3, 48000, 1, 300ms}},
    {"Mp3Stereo44k", "Suoni/Click.mp3", {kMp3, 44100, 2, 250ms}},
    // Long enough to stream through many queued buffers, and to start over at the end.
    {"WavStereo48kStreamed", "Suoni/Sfondo.wav", {kWav16, 48000, 2, 3s}},
    {"Mp3Stereo44kStreamed", "Suoni/Sfondo.wav", {kMp3, 44100, 2, 3s}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerTest, testing::ValuesIn(kSoundKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a long music streamed ---

// Only a few small buffers of the sound are held at a time, however long the music.
TEST(StreamedMusic, CostsAFewMegabytesAndKeepsItsPlaceAcrossBuffers) {
    ASSERT_TRUE(PeakMemory::available()) << "the allocations of the process are not counted";
    SoundFolder folder;
    MediaPlayer music;
    music.FileName = folder.writeTone("Suoni/Sfondo.wav", {.channels = 2, .length = 300s});
    // Created after the tone is written, so that making a file of 300 s does not count towards the
    // rise.
    const PeakMemory memory;
    music.Open();
    music.Play();
    advance(2000ms);
    music.Pause();
    advance(500ms);
    // 2000 ms at 48 frames each is 96000; the 500 ms paused add nothing.
    EXPECT_EQ(music.Position(), 2000 * 48);
    music.Play();
    advance(1000ms);
    EXPECT_EQ(music.Position(), 3000 * 48);
    EXPECT_EQ(music.Length(), 300 * 48000);
    // The samples alone would take 57 MB; opening the output takes a few.
    EXPECT_LT(memory.risenMegabytes(), 16);
}

// --- a long music, played and paused at once after opening, while it may still be decoding ---

struct EarlyCase {
    const char* name;
    // Called in order straight after Open(), with no time rendered between them.
    std::vector<void (MediaPlayer::*)()> operations;
    PlayerMode mode;
    bool audible;
};

class EarlyOperationTest : public testing::TestWithParam<EarlyCase> {};

TEST_P(EarlyOperationTest, TakesEffectAsOnALoadedSound) {
    SoundFolder folder;
    MediaPlayer music;
    music.FileName = folder.writeTone("Suoni/Sfondo.wav", {.channels = 2, .length = 40s});
    music.Open();
    for (auto operation : GetParam().operations)
        (music.*operation)();
    EXPECT_EQ(music.Mode(), GetParam().mode);
    EXPECT_EQ(advance(100ms) > kAudible, GetParam().audible);
    EXPECT_EQ(music.Mode(), GetParam().mode);
    // The full length must be known at once, even if decoding is still under way.
    EXPECT_EQ(music.Length(), 40 * 48000);
    // 100 ms is 4800 frames; a difference of up to 48 frames, one millisecond, is accepted.
    if (GetParam().audible)
        EXPECT_NEAR(double(music.Position()), 100 * 48.0, 48.0);
    else
        EXPECT_EQ(music.Position(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EarlyOperationTest,
    testing::ValuesIn(std::vector<EarlyCase>{
        {"Nothing", {}, PlayerMode::Stopped, false},
        {"Play", {&MediaPlayer::Play}, PlayerMode::Playing, true},
        {"PlayTwice", {&MediaPlayer::Play, &MediaPlayer::Play}, PlayerMode::Playing, true},
        {"PlayPause", {&MediaPlayer::Play, &MediaPlayer::Pause}, PlayerMode::Paused, false},
        {"PlayPausePause",
         {&MediaPlayer::Play, &MediaPlayer::Pause, &MediaPlayer::Pause},
         PlayerMode::Playing,
         true},
        {"PauseAlone", {&MediaPlayer::Pause}, PlayerMode::Stopped, false},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// --- the opening of the output held back ---

TEST(OpeningHold, FileErrorsComeAtOnceAndTheSoundPlaysOnceEveryHoldIsReleased) {
    SoundFolder folder;
    // Holding back the opening shows nothing if the output is already open, so this case depends
    // on no earlier one in the process having left it open.
    ASSERT_FALSE(AudioDevice::isOpen());
    MediaPlayer music;
    music.FileName = folder.writeTone("Suoni/Sfondo.wav", {.length = 1000ms});
    MediaPlayer missing;
    missing.FileName = folder.path("Suoni/Click.mp3");
    {
        // Two holds, because releasing the first must not be enough while the second remains.
        AudioDevice::OpeningHold first;
        AudioDevice::OpeningHold second;
        EXPECT_THROW(missing.Open(), EMCIDeviceError);
        music.Open();
        music.Play();
        first.release();
        // Time enough for an output that was not held to open.
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(AudioDevice::isOpen());
        // The player reports Playing from the call to Play(), although no output exists yet to
        // sound it.
        EXPECT_EQ(music.Mode(), PlayerMode::Playing);
    }
    // The second hold ended with its block, without a call to release(). The sound then starts
    // from its beginning: 100 ms rendered puts it near frame 4800, with nothing lost to the wait.
    EXPECT_GT(advance(100ms), kAudible);
    EXPECT_TRUE(AudioDevice::isOpen());
    EXPECT_NEAR(double(music.Position()), 100 * 48.0, 48.0);
}

// --- players side by side ---

TEST(PlayerLifetime, DestroyingAPlayerEndsItsSoundOnly) {
    SoundFolder folder;
    MediaPlayer music;
    music.FileName = folder.writeTone("Suoni/Sfondo.wav", {.length = 1000ms});
    // Opened but not played, so whatever is heard inside the block comes from the other player.
    music.Open();
    {
        MediaPlayer click;
        click.FileName = folder.writeTone("Suoni/Click.mp3", {.format = kMp3});
        click.Open();
        // The tone lasts 300 ms and only 100 ms are rendered, so the player is destroyed in the
        // middle of its sound.
        click.Play();
        EXPECT_GT(advance(100ms), kAudible);
    }
    // The mixer fades a stopped sound out over a few samples rather than cut it.
    advance(10ms);
    EXPECT_EQ(advance(100ms), 0.0f);
    EXPECT_EQ(music.Mode(), PlayerMode::Stopped);
    // The remaining player must still be able to sound after the other one is gone.
    music.Play();
    EXPECT_GT(advance(100ms), kAudible);
}

} // namespace
