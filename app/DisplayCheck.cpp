#include "app/DisplayCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <xcb/xcb.h>
#define VETRINA_WINDOW_SYSTEM_DISPLAY 1
#endif

#ifdef VETRINA_WINDOW_SYSTEM_DISPLAY
namespace {

// The platforms the toolkit is asked for, without their options; none when it chooses itself.
QStringList requestedPlatforms() {
    QStringList names;
    for (const QString& entry :
         qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts))
        names.append(entry.section(u':', 0, 0).trimmed());
    names.removeAll(QString());
    return names;
}

// A Wayland client without WAYLAND_DISPLAY connects to the compositor's default socket.
bool waylandReachable() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath("wayland-0"));
}

// Connecting once costs a round trip to the server; the toolkit connects again afterwards. The
// connection library prints the server's reason for a refusal: it is taken into the answer, so
// that the program's message stays one line. Empty when the server answers.
std::optional<QString> xServerRefusal() {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int savedError = capture != nullptr ? dup(STDERR_FILENO) : -1;
    if (savedError >= 0)
        dup2(fileno(capture), STDERR_FILENO);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    QString reason;
    if (savedError >= 0) {
        std::fflush(stderr);
        dup2(savedError, STDERR_FILENO);
        close(savedError);
        char line[256] = {};
        std::rewind(capture);
        if (std::fgets(line, sizeof line, capture) != nullptr)
            reason = QString::fromLocal8Bit(line).trimmed();
    }
    if (capture != nullptr)
        std::fclose(capture);
    if (answers)
        return std::nullopt;
    return reason;
}

} // namespace
#endif

QString missingDisplay() {
#ifdef VETRINA_WINDOW_SYSTEM_DISPLAY
    const QStringList platforms = requestedPlatforms();
    bool x11 = platforms.isEmpty();
    bool wayland = platforms.isEmpty();
    for (const QString& name : platforms) {
        if (name == QLatin1String("xcb"))
            x11 = true;
        else if (name.startsWith(QLatin1String("wayland")))
            wayland = true;
        else
            return {}; // offscreen, a frame buffer, a remote screen: not ours to judge
    }
    if (wayland && waylandReachable())
        return {};
    if (x11) {
        const QString display = qEnvironmentVariable("DISPLAY");
        if (display.isEmpty()) {
            return QStringLiteral("no graphical display (DISPLAY is not set); "
                                  "start it from a desktop session");
        }
        if (const std::optional<QString> refusal = xServerRefusal()) {
            return QStringLiteral("the graphical display %1 cannot be reached%2; "
                                  "start it from a desktop session")
                .arg(display,
                     refusal->isEmpty() ? QString() : QStringLiteral(" (%1)").arg(*refusal));
        }
        return {};
    }
    return QStringLiteral("no graphical display (WAYLAND_DISPLAY is not set); "
                          "start it from a desktop session");
#else
    return {};
#endif
}
