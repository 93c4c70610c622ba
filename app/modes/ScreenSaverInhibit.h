#pragma once

#include <QString>
#include <cstdint>

// Holds off the screen saver and the screen's power saving for as long as it lives: through the
// desktop's standard inhibit service where the session has one, through the X server's screen
// saver extension otherwise.
class ScreenSaverInhibit {
public:
    enum class Way { None, DesktopService, X11 };

    // Asks for the hold at once; the reason is what the desktop may show the user.
    explicit ScreenSaverInhibit(const QString& application, const QString& reason);
    ~ScreenSaverInhibit();
    ScreenSaverInhibit(const ScreenSaverInhibit&) = delete;
    ScreenSaverInhibit& operator=(const ScreenSaverInhibit&) = delete;

    // How the hold was had, if at all.
    Way way() const { return way_; }

private:
    bool inhibitThroughDesktop(const QString& application, const QString& reason);
    bool suspendX11(bool suspend);

    Way way_ = Way::None;
    std::uint32_t cookie_ = 0;
};
