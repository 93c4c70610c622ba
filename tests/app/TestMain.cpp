#include "app/Fonts.h"
#include "sound/AudioDevice.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Headless unless told otherwise; this also covers the test listing run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName("Vetrina");
    ensureTahoma();
    // Sounds advance only when a test renders them, so no test waits for one.
    sound::AudioDevice::setOutput(sound::AudioDevice::Output::ManualLoopback);
    return RUN_ALL_TESTS();
}
