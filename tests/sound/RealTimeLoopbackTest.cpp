/*
 * Plays a short tone on an output that runs on its own clock and checks that it ends by itself
 * after about its own length.
 */
#include "SoundTestSupport.h"
#include "sound/AudioDevice.h"
#include "sound/MediaPlayer.h"

#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;
using sound::AudioDevice;
using sound::MediaPlayer;
using sound::PlayerMode;

namespace {

// The one test that lets time pass by itself: the silent output's own mixing thread.
class RealTimeLoopbackTest : public testing::Test {
protected:
    RealTimeLoopbackTest() { AudioDevice::setOutput(AudioDevice::Output::Loopback); }
    ~RealTimeLoopbackTest() override {
        // Members outlive the destructor's body, so the player is dropped by hand before the
        // output is switched back to the stepped one.
        player.reset();
        AudioDevice::setOutput(AudioDevice::Output::ManualLoopback);
    }

    SoundFolder folder;
    std::unique_ptr<MediaPlayer> player = std::make_unique<MediaPlayer>();
};

TEST_F(RealTimeLoopbackTest, SoundRunsToItsEndInItsOwnTime) {
    player->FileName = folder.writeTone("Suoni/Mouse.wav", {.length = 300ms});
    player->Open();
    EXPECT_TRUE(AudioDevice::render(10ms).empty()) << "the output is stepped, not real-time";
    // Taken before Play, so the measured time cannot come out shorter than the playing itself.
    const auto start = std::chrono::steady_clock::now();
    player->Play();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(player->Mode(), PlayerMode::Playing);
    EXPECT_GT(player->Position(), 0);
    // The limit of 5 s turns a sound that never ends into a failure instead of a hang.
    while (player->Mode() == PlayerMode::Playing && std::chrono::steady_clock::now() - start < 5s) {
        std::this_thread::sleep_for(5ms);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(player->Mode(), PlayerMode::Stopped);
    EXPECT_GE(elapsed, 280ms);
    // Generous: a busy machine may run the mixing thread late, never early.
    EXPECT_LT(elapsed, 3s);
}

} // namespace
