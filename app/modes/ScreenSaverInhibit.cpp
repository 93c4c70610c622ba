#include "app/modes/ScreenSaverInhibit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFileInfo>
#include <QGuiApplication>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");

// Where a session bus answers slowly, the start must not wait on it for long.
constexpr int callTimeoutMs = 2000;

QDBusMessage call(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, service, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, callTimeoutMs);
}

} // namespace

ScreenSaverInhibit::ScreenSaverInhibit(const QString& application, const QString& reason) {
    if (inhibitThroughDesktop(application, reason))
        way_ = Way::DesktopService;
    else if (suspendX11(true))
        way_ = Way::X11;
}

ScreenSaverInhibit::~ScreenSaverInhibit() {
    // The desktop also lets go by itself when the program's bus connection ends.
    if (way_ == Way::DesktopService)
        call(QStringLiteral("UnInhibit"), {cookie_});
    else if (way_ == Way::X11)
        suspendX11(false);
}

bool ScreenSaverInhibit::inhibitThroughDesktop(const QString& application, const QString& reason) {
    // With no session bus named, asking for one would start a bus of its own that outlives us.
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo::exists(runtimeBus)))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr ||
        !bus.interface()->isServiceRegistered(service).value())
        return false;
    const QDBusReply<std::uint32_t> reply = call(QStringLiteral("Inhibit"), {application, reason});
    if (!reply.isValid())
        return false;
    cookie_ = reply.value();
    return true;
}

// Suspending the X screen saver holds off its blanking and the screen's power saving alike.
bool ScreenSaverInhibit::suspendX11(bool suspend) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return false;
    XScreenSaverSuspend(display, suspend ? True : False);
    XFlush(display);
    return true;
}
