#pragma once

#include "sound/AudioDevice.h"

#include <QMetaObject>

class TFrmMain;

// Holds the sound output back through the program's start: finding it takes a while and would
// compete with the first frame. The output opens once the main window's first frame is out, or
// as soon as a box of the exception display comes up, so that no start-up box keeps the music
// from being heard while it waits for OK. Take it before the window is built.
class StartupSoundHold {
public:
    StartupSoundHold();
    ~StartupSoundHold();
    StartupSoundHold(const StartupSoundHold&) = delete;
    StartupSoundHold& operator=(const StartupSoundHold&) = delete;

    // Lets the output open once the window's first frame is painted.
    void releaseAfterFirstFrame(TFrmMain& window);

    // Lets the output open now; later calls do nothing.
    void release();

private:
    sound::AudioDevice::OpeningHold hold_;
    QMetaObject::Connection firstFrame_;
};
