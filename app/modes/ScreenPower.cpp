/*
 * Forces the screen off and on through the X server's DPMS extension, remembering whether power
 * management had to be enabled for it so that switching on can restore that state.
 */
#include "app/modes/ScreenPower.h"

#include <QGuiApplication>
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace {

Display* x11Display() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

bool hasPowerManagement(Display* display) {
    int event = 0;
    int error = 0;
    return display != nullptr && DPMSQueryExtension(display, &event, &error) &&
           DPMSCapable(display);
}

} // namespace

// Acts only while the last order that went through was off.
ScreenPower::~ScreenPower() {
    if (off_)
        switchOn();
}

bool ScreenPower::switchOff() {
    Display* display = x11Display();
    if (!hasPowerManagement(display))
        return false;
    CARD16 level = 0;
    BOOL enabled = False;
    DPMSInfo(display, &level, &enabled);
    // The server forces a level only while its power management is on.
    if (!enabled) {
        DPMSEnable(display);
        // Kept until switchOn, which then disables power management again; a second switchOff
        // finds it enabled and leaves the flag alone.
        enabledByUs_ = true;
    }
    DPMSForceLevel(display, DPMSModeOff);
    XFlush(display);
    off_ = true;
    return true;
}

bool ScreenPower::switchOn() {
    Display* display = x11Display();
    if (!hasPowerManagement(display))
        return false;
    DPMSForceLevel(display, DPMSModeOn);
    if (enabledByUs_) {
        DPMSDisable(display);
        enabledByUs_ = false;
    }
    // Xlib buffers requests, so without the flush the order could wait unsent.
    XFlush(display);
    off_ = false;
    return true;
}
