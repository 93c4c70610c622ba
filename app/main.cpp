#include "app/ApplicationTitle.h"
#include "app/ExceptionDisplay.h"
#include "app/MainWindow.h"
#include "app/MainWindowDesign.h"
#include "app/StartupSoundHold.h"
#include "content/ContentFolder.h"

#include <QApplication>
#include <QIcon>

namespace {

// A program cannot place its own window on Wayland; XWayland lets the centring hold.
void preferXWayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

int main(int argc, char* argv[]) {
    preferXWayland();
    // The program reads no command line: the toolkit sees the program's name alone.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    StartupSoundHold soundHold;
    const QString title = applicationTitle(QCoreApplication::applicationFilePath());
    QGuiApplication::setApplicationDisplayName(title);
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(MainWindowDesign::programIcon)));

    TFrmMain FrmMain(content::programFolder());
    soundHold.releaseAfterFirstFrame(FrmMain);
    runGuarded([&] { FrmMain.FormCreate(); });
    FrmMain.showAtStart();
    application.exec();
    // The players close with the window and wait for their sounds, which wait for the output.
    soundHold.release();
    return 0;
}
