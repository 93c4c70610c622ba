#include "app/ApplicationTitle.h"
#include "app/ExceptionDisplay.h"
#include "app/HintStyle.h"
#include "app/MainWindow.h"
#include "app/MainWindowDesign.h"
#include "content/ContentFolder.h"
#include "sound/AudioDevice.h"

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
    // Finding the sound output takes a while: it goes on beside the building of the window.
    auto soundOutput = sound::AudioDevice::acquireInBackground();
    const QString title = applicationTitle(QCoreApplication::applicationFilePath());
    QGuiApplication::setApplicationDisplayName(title);
    QApplication::setStyle(new HintStyle);
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(MainWindowDesign::programIcon)));

    TFrmMain FrmMain(content::programFolder());
    runGuarded([&] { FrmMain.FormCreate(); });
    // From here the players hold the output, if any opened.
    soundOutput.get();
    FrmMain.showAtStart();
    application.exec();
    return 0;
}
