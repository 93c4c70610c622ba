#include "app/ApplicationTitle.h"
#include "app/ExceptionDisplay.h"
#include "app/FullScreenFrame.h"
#include "app/KioskMode.h"
#include "app/LaunchOptions.h"
#include "app/MainWindow.h"
#include "app/MainWindowDesign.h"
#include "app/ScreenSaverInhibit.h"
#include "app/StartupSoundHold.h"
#include "content/ContentFolder.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <memory>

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
    const LaunchParse launch = parseLaunchOptions(argumentsOf(argc, argv));
    if (launch.exitNow) {
        std::fputs(qPrintable(launch.message), launch.exitCode == 0 ? stdout : stderr);
        return launch.exitCode;
    }
    const LaunchOptions& options = launch.options;
    preferXWayland();
    // The command line is the program's own: the toolkit sees the program's name alone.
    int toolkitArgc = argc > 0 ? 1 : 0;
    if (options.fullScreen)
        FullScreenFrame::scaleToScreen(toolkitArgc, argv, MainWindowDesign::clientSize);
    QApplication application(toolkitArgc, argv);
    StartupSoundHold soundHold;
    const QString title = applicationTitle(QCoreApplication::applicationFilePath());
    QGuiApplication::setApplicationDisplayName(title);
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(MainWindowDesign::programIcon)));

    TFrmMain FrmMain(options.contentFolder.empty() ? content::programFolder()
                                                   : options.contentFolder);
    soundHold.releaseAfterFirstFrame(FrmMain);
    runGuarded([&] { FrmMain.FormCreate(); });
    std::unique_ptr<FullScreenFrame> frame;
    if (options.fullScreen) {
        frame = std::make_unique<FullScreenFrame>(FrmMain);
        runGuarded([&] { FrmMain.FormShow(); });
        frame->showOverScreen();
    } else {
        FrmMain.showAtStart();
    }
    std::unique_ptr<KioskMode> kiosk;
    std::unique_ptr<ScreenSaverInhibit> screenSaverHold;
    if (options.kiosk) {
        kiosk = std::make_unique<KioskMode>(FrmMain, *frame, options);
        screenSaverHold = std::make_unique<ScreenSaverInhibit>(
            title, QStringLiteral("A presentation is on show"));
    }
    application.exec();
    screenSaverHold.reset();
    kiosk.reset();
    frame.reset();
    // The players close with the window and wait for their sounds, which wait for the output.
    soundHold.release();
    return 0;
}
