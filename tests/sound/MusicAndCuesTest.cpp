/*
 * Puts a one-second music and a short click cue through the steps of the main window's audio
 * buttons and timer. The fixture opens both players and starts the music; its helpers then render
 * time and act on the mode that the music reports. One table runs sequences of those steps and
 * checks the final mode and position, a loop test measures when the music restarts, and the cue
 * tests compare mixed samples with the music paused.
 */
#include "SoundTestSupport.h"
#include "sound/AudioDevice.h"
#include "sound/MediaPlayer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using sound::AudioDevice;
using sound::MediaPlayer;
using sound::PlayerMode;

namespace {

constexpr auto kTimerInterval = 100ms;
constexpr auto kMusicLength = 1000ms;
// kMusicLength at 48000 frames a second; the two must change together.
constexpr std::int64_t kMusicFrames = 48000;

std::vector<float> render(std::chrono::milliseconds duration) {
    std::vector<float> samples = AudioDevice::render(duration);
    // A function that returns a value cannot use ASSERT, so a missing output is reported and the
    // test goes on.
    EXPECT_FALSE(samples.empty()) << "no stepped output is open";
    return samples;
}

// The music and the click cue as the main window drives them, with the handlers' steps.
class MusicTest : public testing::Test {
protected:
    MusicTest() {
        music.FileName = folder.writeTone("Suoni/Sfondo.wav", {.length = kMusicLength});
        click.FileName = folder.writeTone("Suoni/Click.mp3", {.format = kMp3});
        music.Open();
        click.Open();
        music.Play();
    }

    // The loop: on each tick, a stopped music starts again.
    void timerTick() {
        // Only Stopped restarts the music. A paused music is left alone, which is what keeps it
        // off across ticks.
        if (music.Mode() == PlayerMode::Stopped) {
            music.Play();
        }
    }

    // One timer interval passes, then the tick runs.
    void tick() {
        // Time comes before the check, so music that ends within the interval is started again by
        // this tick and stands at 0 afterwards.
        render(kTimerInterval);
        timerTick();
    }

    void audioOn() {
        click.Play();
        // One call serves all three modes: it resumes a paused music, leaves a playing one running
        // and restarts one that has ended.
        music.Play();
    }

    // Only a playing music is paused: pause would resume a paused one.
    void audioOff() {
        click.Play();
        if (music.Mode() == PlayerMode::Playing) {
            music.Pause();
        }
    }

    // The music plays to its end with no tick in between.
    void runToTheEnd() {
        // Converts frames to milliseconds: after two ticks 9600 frames are 200 ms, which leaves
        // 810 ms to render, the 10 ms margin included.
        const std::chrono::milliseconds played{music.Position() * 1000 /
                                               AudioDevice::kLoopbackRate};
        render(kMusicLength - played + 10ms);
        ASSERT_EQ(music.Mode(), PlayerMode::Stopped);
    }

    SoundFolder folder;
    MediaPlayer music;
    MediaPlayer click;
};

// --- the audio buttons and the timer ---

enum class Step { Tick, On, Off, ToTheEnd };

struct MusicCase {
    const char* name;
    std::vector<Step> steps;
    PlayerMode mode;
    // In frames; a timer interval of 100 ms is 4800 of them.
    std::int64_t position;
};

void PrintTo(const MusicCase& c, std::ostream* os) {
    *os << c.name;
}

class MusicStepsTest : public MusicTest, public testing::WithParamInterface<MusicCase> {};

TEST_P(MusicStepsTest, EndsInTheExpectedModeAndPosition) {
    for (const Step step : GetParam().steps) {
        switch (step) {
        case Step::Tick:
            tick();
            break;
        case Step::On:
            audioOn();
            // The cue sounds whatever the music does.
            EXPECT_EQ(click.Mode(), PlayerMode::Playing);
            break;
        case Step::Off:
            audioOff();
            EXPECT_EQ(click.Mode(), PlayerMode::Playing);
            break;
        case Step::ToTheEnd:
            runToTheEnd();
            break;
        }
    }
    EXPECT_EQ(music.Mode(), GetParam().mode);
    // Exact, since the music is written at the output's own rate and nothing is rounded.
    EXPECT_EQ(music.Position(), GetParam().position);
}

using enum Step;

// Only ticks spent playing add to the position. In OnAfterOffGoesOnFromThePause two ticks give
// 9600, three paused ones add nothing, and the tick after On makes 14400. After ToTheEnd, Off
// finds the music stopped and leaves it at the end, so the next Tick or On starts it from 0.
const MusicCase kMusicCases[] = {
    {"StartsFromTheBeginning", {}, PlayerMode::Playing, 0},
    {"PlaysOnAcrossTicks", {Tick, Tick, Tick}, PlayerMode::Playing, 14400},
    {"OffWhilePlayingPausesAcrossTicks",
     {Tick, Tick, Off, Tick, Tick, Tick, Tick, Tick},
     PlayerMode::Paused,
     9600},
    {"OnAfterOffGoesOnFromThePause",
     {Tick, Tick, Off, Tick, Tick, Tick, On, Tick},
     PlayerMode::Playing,
     14400},
    {"OnWhilePlayingGoesOn", {Tick, Tick, On}, PlayerMode::Playing, 9600},
    {"OffTwiceStaysPaused", {Tick, Tick, Off, Off, Tick, Tick}, PlayerMode::Paused, 9600},
    {"OffAtTheEndPausesNothing", {ToTheEnd, Off}, PlayerMode::Stopped, kMusicFrames},
    {"TickAfterOffAtTheEndStartsOver", {ToTheEnd, Off, Tick}, PlayerMode::Playing, 0},
    {"OnAtTheEndStartsOver", {ToTheEnd, On}, PlayerMode::Playing, 0},
    {"OffTwiceThenOnGoesOnFromThePause",
     {Tick, Off, Tick, Off, Tick, On, Tick},
     PlayerMode::Playing,
     9600},
};

INSTANTIATE_TEST_SUITE_P(Table, MusicStepsTest, testing::ValuesIn(kMusicCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the loop ---

TEST_F(MusicTest, LoopStartsOverWithinOneTimerIntervalOfTheEnd) {
    // Time passes in small steps so that the end falls between two ticks.
    constexpr auto kStep = 10ms;
    constexpr int kStepsPerTick = kTimerInterval / kStep;
    int passes = 0;
    std::chrono::milliseconds now{0};
    // Negative while the current pass has not been seen to end.
    std::chrono::milliseconds endedAt{-1};
    std::chrono::milliseconds startedAt{0};
    // The time limit of ten music lengths ends the loop if the music never restarts; the count of
    // passes then fails the test.
    for (int step = 1; passes < 3 && now < 10 * kMusicLength; ++step) {
        render(kStep);
        now += kStep;
        // Must come before the tick below, which would restart the music and hide its end.
        if (endedAt.count() < 0 && music.Mode() == PlayerMode::Stopped) {
            endedAt = now;
            EXPECT_GE(endedAt - startedAt, kMusicLength);
            // The end is noticed only at the next 10 ms step, so a pass may seem one step too
            // long.
            EXPECT_LE(endedAt - startedAt, kMusicLength + kStep);
        }
        if (step % kStepsPerTick == 0) {
            timerTick();
            if (endedAt.count() >= 0) {
                EXPECT_EQ(music.Mode(), PlayerMode::Playing);
                EXPECT_EQ(music.Position(), 0);
                EXPECT_LE(now - endedAt, kTimerInterval);
                // The next pass is measured from the restart, not from the end, since up to one
                // interval of silence lies between them.
                startedAt = now;
                endedAt = std::chrono::milliseconds{-1};
                ++passes;
            }
        }
    }
    EXPECT_EQ(passes, 3);
}

// --- the cues ---

// The click cue's mixed sound, alone: the music stays silent.
class CueTest : public MusicTest {
protected:
    // The base constructor has just started the music, so this call pauses it; no time has been
    // rendered yet, so none of it reaches the mix.
    CueTest() { music.Pause(); }
};

TEST_F(CueTest, AskedAgainWhileItSoundsGoesOnAsIfNotAsked) {
    click.Play();
    std::vector<float> once = render(100ms);
    click.Play();
    // Together with the first 100 ms this makes 350 ms, enough for the cue to finish.
    const std::vector<float> rest = render(250ms);
    once.insert(once.end(), rest.begin(), rest.end());

    click.Play();
    // Holds only if the cue has ended; otherwise Play would go on from the middle and the two
    // recordings would not line up.
    ASSERT_EQ(click.Position(), 0);
    const std::vector<float> straight = render(350ms);

    // Two silent recordings would be equal as well, so the sound must first be shown to be there.
    EXPECT_GT(peak(straight), 0.03f);
    // Compared sample for sample: a restart, a gap or a doubled sound at the second Play would
    // show.
    EXPECT_EQ(once, straight);
}

TEST_F(CueTest, AfterItsEndStartsOverAndSoundsTheSame) {
    click.Play();
    const std::vector<float> first = render(350ms);
    ASSERT_EQ(click.Mode(), PlayerMode::Stopped);
    click.Play();
    EXPECT_EQ(click.Position(), 0);
    const std::vector<float> second = render(350ms);
    EXPECT_GT(peak(first), 0.03f);
    EXPECT_EQ(first, second);
}

} // namespace
