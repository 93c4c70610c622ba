/*
 * Releases the held sound output on whichever comes first: an exception box, the first painted
 * frame or destruction.
 */
#include "app/modes/StartupSoundHold.h"

#include "app/ExceptionDisplay.h"
#include "app/MainWindow.h"

StartupSoundHold::StartupSoundHold() {
    ExceptionDisplay::setOnShow([this] { release(); });
}

StartupSoundHold::~StartupSoundHold() {
    // Both callbacks capture this, so they are removed before the object goes.
    ExceptionDisplay::setOnShow({});
    QObject::disconnect(firstFrame_);
    release();
}

void StartupSoundHold::releaseAfterFirstFrame(TFrmMain& window) {
    firstFrame_ = QObject::connect(&window, &TFrmMain::firstFramePainted, [this] { release(); });
}

void StartupSoundHold::release() {
    hold_.release();
}
