// The kiosk's hold on the screen saver, against a session bus of the test's own with a stand-in
// for the desktop's service on it.
#include "app/modes/ScreenSaverInhibit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// What the desktop's service is asked, in order.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Returns a copy made under the lock, because the slots add to the list on the service's
    // thread while the test reads it from its own.
    QStringList calls() const {
        const QMutexLocker lock(&mutex_);
        return calls_;
    }

public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        record(QStringLiteral("Inhibit %1: %2").arg(application, reason));
        // The same number has to come back in UnInhibit, which shows that the hold kept the answer
        // it was given.
        return 4711;
    }
    void UnInhibit(uint cookie) { record(QStringLiteral("UnInhibit %1").arg(cookie)); }

private:
    void record(const QString& call) {
        const QMutexLocker lock(&mutex_);
        calls_ << call;
    }

    mutable QMutex mutex_;
    QStringList calls_;
};

TEST(ScreenSaverInhibitTest, WithNoSessionBusAndNoX11ServerThereIsNoHold) {
    const QTemporaryDir runtime;
    // With no address set, the D-Bus library may still find a bus through the runtime folder, so
    // that is pointed at an empty one.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const ScreenSaverInhibit hold(QStringLiteral("Vetrina"), QStringLiteral("On show"));
    EXPECT_EQ(hold.way(), ScreenSaverInhibit::Way::None);
}

TEST(ScreenSaverInhibitTest, AsksTheDesktopsServiceAndLetsGoWithItsCookie) {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a session bus";
    const QTemporaryDir socketFolder;
    QProcess bus;
    // Without forking, the daemon stays this process's child and terminate() reaches it. It prints
    // its address on standard output, where the test reads it.
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1"),
                       QStringLiteral("--address=unix:dir=") + socketFolder.path()});
    ASSERT_TRUE(bus.waitForStarted());
    ASSERT_TRUE(bus.waitForReadyRead(10000));
    const QString address = QString::fromLocal8Bit(bus.readLine()).trimmed();
    // Has to be set before the hold is made, which finds the session bus through it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());

    // The service answers on a thread of its own, since the hold waits for its answer.
    QThread serviceThread;
    FakeScreenSaver service;
    // Qt runs an object's slots in the thread it lives in, so the move comes before the object is
    // put on the bus.
    service.moveToThread(&serviceThread);
    serviceThread.start();
    QDBusConnection desktop = QDBusConnection::connectToBus(address, QStringLiteral("desktop"));
    ASSERT_TRUE(desktop.isConnected());
    ASSERT_TRUE(desktop.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &service,
                                       QDBusConnection::ExportAllSlots));
    // The name is claimed last, so whoever finds the service finds its object too.
    ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    {
        // The inner scope ends the hold before the second check, and its release must have reached
        // the service by then, as nothing here waits for it.
        const ScreenSaverInhibit hold(QStringLiteral("Vetrina"), QStringLiteral("On show"));
        EXPECT_EQ(hold.way(), ScreenSaverInhibit::Way::DesktopService);
        EXPECT_EQ(service.calls(), QStringList{"Inhibit Vetrina: On show"});
    }
    EXPECT_EQ(service.calls(), (QStringList{"Inhibit Vetrina: On show", "UnInhibit 4711"}));

    // The connection goes first so that no further call comes in for the service. The thread must
    // have ended before its QThread is destroyed, which is fatal while it still runs.
    QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    serviceThread.quit();
    serviceThread.wait();
    bus.terminate();
    bus.waitForFinished();
}

} // namespace

#include "ScreenSaverInhibitTest.moc"
