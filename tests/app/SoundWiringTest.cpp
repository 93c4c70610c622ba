#include "app/modes/StartupSoundHold.h"
#include "tests/app/WindowTest.h"
#include "tests/sound/SoundTestSupport.h"

#include <QFile>

namespace {

using sound::PlayerMode;
using namespace std::chrono_literals;

using SoundWiringTest = WindowTest;

TEST_F(SoundWiringTest, TheMusicStartsAtStartUpAndNoCueSounds) {
    content.writeStartFiles();
    TFrmMain& frm = start();
    EXPECT_TRUE(display.boxes.empty());
    EXPECT_EQ(frm.MplBackground.Mode(), PlayerMode::Playing);
    EXPECT_EQ(frm.MplClick.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(frm.MplMouse.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(frm.MplClick.Position(), 0);
    EXPECT_TRUE(frm.Timer.isActive());
    EXPECT_EQ(frm.Timer.interval(), 100);
}

// The program holds the sound output back until its first frame is out, as here.
TEST_F(SoundWiringTest, TheOutputHeldThroughTheStartOpensOnceTheFirstFrameIsOut) {
    content.writeStartFiles();
    ASSERT_FALSE(sound::AudioDevice::isOpen());
    StartupSoundHold soundHold;
    window = std::make_unique<TFrmMain>(content.programFolder());
    soundHold.releaseAfterFirstFrame(*window);
    runGuarded([&] { window->FormCreate(); });
    EXPECT_EQ(window->MplBackground.Mode(), PlayerMode::Playing);
    // Time enough for an output that was not held to open.
    QTest::qWait(50);
    EXPECT_FALSE(sound::AudioDevice::isOpen());

    window->showAtStart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(QTest::qWaitFor([] { return sound::AudioDevice::isOpen(); }));
    play(100ms);
    EXPECT_GT(window->MplBackground.Position(), 0);
    EXPECT_EQ(window->MplClick.Mode(), PlayerMode::Stopped);
    EXPECT_TRUE(display.boxes.empty());
}

// A box of the start-up comes before the window's first frame and waits for OK: the music is
// heard meanwhile. The creation step's last step and the showing step each raise one.
TEST_F(SoundWiringTest, TheMusicIsHeardWhileAStartUpBoxIsUp) {
    for (const char* missing : {"Descrizioni.dat", "Immagini/Sfondo.bmp"}) {
        SCOPED_TRACE(missing);
        content.writeStartFiles();
        QFile::remove(content.path(missing));
        ASSERT_FALSE(sound::AudioDevice::isOpen());
        StartupSoundHold soundHold;
        window = std::make_unique<TFrmMain>(content.programFolder());
        soundHold.releaseAfterFirstFrame(*window);

        bool outputOpen = false;
        float heard = 0;
        std::int64_t position = 0;
        ExceptionDisplay::setPresenter([&](const QString&, const QString&) {
            outputOpen = QTest::qWaitFor([] { return sound::AudioDevice::isOpen(); }, 2000);
            // Mixing waits for the music to load, which a held output would never let happen.
            if (outputOpen) {
                heard = peak(sound::AudioDevice::render(200ms));
                position = window->MplBackground.Position();
            }
        });
        runGuarded([&] { window->FormCreate(); });
        window->showAtStart();

        EXPECT_TRUE(outputOpen);
        EXPECT_GT(heard, 0.0f);
        EXPECT_GT(position, 0);
        window.reset();
    }
}

TEST_F(SoundWiringTest, AudioOffPausesTheMusicAndAudioOnResumesItWhereItStood) {
    content.writeStartFiles();
    TFrmMain& frm = start();
    play(100ms);
    click("ImgAudioOff");
    EXPECT_EQ(frm.MplClick.Mode(), PlayerMode::Playing);
    ASSERT_EQ(frm.MplBackground.Mode(), PlayerMode::Paused);
    const auto pausedAt = frm.MplBackground.Position();
    EXPECT_GT(pausedAt, 0);

    // Ticks and a second audio off keep it paused.
    play(300ms);
    frm.TimerTimer();
    click("ImgAudioOff");
    EXPECT_EQ(frm.MplBackground.Mode(), PlayerMode::Paused);
    EXPECT_EQ(frm.MplBackground.Position(), pausedAt);

    click("ImgAudioOn");
    EXPECT_EQ(frm.MplBackground.Mode(), PlayerMode::Playing);
    EXPECT_EQ(frm.MplBackground.Position(), pausedAt);
    EXPECT_TRUE(display.boxes.empty());
}

TEST_F(SoundWiringTest, AudioOnWhileTheMusicPlaysGoesOnWithoutStartingOver) {
    content.writeStartFiles();
    TFrmMain& frm = start();
    play(200ms);
    const auto before = frm.MplBackground.Position();
    click("ImgAudioOn");
    EXPECT_EQ(frm.MplBackground.Mode(), PlayerMode::Playing);
    EXPECT_EQ(frm.MplBackground.Position(), before);
}

TEST_F(SoundWiringTest, TheMusicStartsAgainAtTheFirstTickAfterItsEnd) {
    content.writeStartFiles();
    TFrmMain& frm = start();
    play(650ms); // the test music lasts 600 ms
    ASSERT_EQ(frm.MplBackground.Mode(), PlayerMode::Stopped);
    // Audio off at the end pauses nothing.
    click("ImgAudioOff");
    EXPECT_EQ(frm.MplBackground.Mode(), PlayerMode::Stopped);
    frm.TimerTimer();
    EXPECT_EQ(frm.MplBackground.Mode(), PlayerMode::Playing);
    play(50ms);
    EXPECT_LT(frm.MplBackground.Position(), frm.MplBackground.Length() / 4);
}

TEST_F(SoundWiringTest, AMissingClickSoundIsReportedOnceAndEveryButtonStillWorks) {
    content.writeStartFiles();
    QFile::remove(content.path("Suoni/Click.mp3"));
    TFrmMain& frm = start();
    ASSERT_EQ(display.boxes.size(), 1u);
    EXPECT_EQ(display.boxes[0].text,
              "Cannot open " + content.path("Suoni/Click.mp3") + ": the file does not exist.");
    // The rest of the creation step ran.
    EXPECT_EQ(frm.album().CurrentPhoto, -1);
    EXPECT_EQ(frm.album().Descriptions.size(), 2u);
    EXPECT_EQ(frm.MplMouse.Mode(), PlayerMode::Stopped);

    click("ImgAudioOff");
    EXPECT_EQ(frm.MplBackground.Mode(), PlayerMode::Paused);
    click("ImgAudioOn");
    EXPECT_EQ(frm.MplBackground.Mode(), PlayerMode::Playing);
    click("ImgExit");
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(display.boxes.size(), 1u);
}

TEST_F(SoundWiringTest, EachSoundThatFailsIsReportedInOrderAndTheOthersOpen) {
    content.writeStartFiles();
    QFile::remove(content.path("Suoni/Sfondo.wav"));
    content.write("Suoni/Mouse.wav", "this is text, not a sound");
    TFrmMain& frm = start();
    EXPECT_EQ(
        display.texts(),
        (std::vector<QString>{
            "Cannot open " + content.path("Suoni/Sfondo.wav") + ": the file does not exist.",
            "Cannot open " + content.path("Suoni/Mouse.wav") + ": the file is not a sound file.",
        }));
    EXPECT_EQ(frm.MplClick.Mode(), PlayerMode::Stopped);
    // The audio buttons and the timer leave a music player that never opened alone.
    click("ImgAudioOn");
    click("ImgAudioOff");
    frm.TimerTimer();
    EXPECT_EQ(frm.MplBackground.Mode(), PlayerMode::NotOpen);
    EXPECT_EQ(display.boxes.size(), 2u);
}

} // namespace
