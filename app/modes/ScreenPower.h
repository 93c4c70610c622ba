#pragma once

// The screen's power through the X server's power management: off out of a kiosk's hours, on
// again inside them. Any input turns it on too, as the server does by itself.
class ScreenPower {
public:
    ScreenPower() = default;
    ~ScreenPower(); // leaves the screen on
    ScreenPower(const ScreenPower&) = delete;
    ScreenPower& operator=(const ScreenPower&) = delete;

    // Whether the server took the order; false without an X server or its power management.
    bool switchOff();
    bool switchOn();

private:
    bool off_ = false;
    bool enabledByUs_ = false; // power management was off and stays off once the screen is on
};
