#include "sound/AudioDevice.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Time passes only when a test renders it, so no test waits for a sound to play.
    sound::AudioDevice::setOutput(sound::AudioDevice::Output::ManualLoopback);
    return RUN_ALL_TESTS();
}
