#include "app/ApplicationTitle.h"
#include "app/ExceptionDisplay.h"
#include "app/HintStyle.h"
#include "app/MainWindow.h"
#include "app/MainWindowDesign.h"
#include "content/ContentFolder.h"
#include "sound/AudioDevice.h"

#include <QApplication>
#include <QIcon>
#include <chrono>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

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

// The executable's path as text, read by the program itself: the toolkit's own reading gives
// nothing for a path that is not UTF-8 or longer than 4096 bytes. The name it was started by
// serves when the system cannot tell the path.
QString programPathText(int argc, char* argv[]) {
    try {
        return fileNameText(content::executablePath());
    } catch (const std::system_error&) {
        return argc > 0 && argv[0] != nullptr ? fileNameText(argv[0]) : QString();
    }
}

// Ends the process with code once time has passed, unless it has ended by itself before.
void endWithin(std::chrono::milliseconds time, int code) {
    std::thread([time, code] {
        std::this_thread::sleep_for(time);
        std::_Exit(code);
    }).detach();
}

} // namespace

int main(int argc, char* argv[]) {
    preferXWayland();
    // The program reads no command line: the toolkit sees the program's name alone.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    // Finding the sound output takes a while and would hold up the first frame: the players
    // opened at creation reach it once the window has painted.
    sound::AudioDevice::OpeningHold soundOpening;
    const QString title = applicationTitle(programPathText(argc, argv));
    QGuiApplication::setApplicationDisplayName(title);
    QApplication::setStyle(new HintStyle);
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(MainWindowDesign::programIcon)));

    // Without its own folder the program has no content to show: it says why and ends.
    std::string programFolder;
    bool folderFound = false;
    runGuarded([&] {
        programFolder = content::programFolder();
        folderFound = true;
    });
    if (!folderFound)
        return 1;
    TFrmMain FrmMain(programFolder);
    QObject::connect(&FrmMain, &TFrmMain::firstFramePainted,
                     [&soundOpening] { soundOpening.release(); });
    runGuarded([&] { FrmMain.FormCreate(); });
    FrmMain.showAtStart();
    application.exec();
    // The window is gone, and the process follows within a second whatever closing the
    // players waits for: a sound server that does not answer, a sound still loading.
    endWithin(std::chrono::milliseconds(900), 0);
    // The players close with the window and wait for their sounds, which wait for the output.
    soundOpening.release();
    return 0;
}
