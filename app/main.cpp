#include "app/ApplicationTitle.h"
#include "app/ExceptionDisplay.h"
#include "app/MainWindow.h"
#include "app/MainWindowDesign.h"
#include "app/StartupSoundHold.h"
#include "content/CommandLine.h"
#include "content/ContentFolder.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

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
    // The one argument is the content folder; the toolkit sees the program's name alone.
    const content::CommandLine commandLine = content::parseCommandLine(argc, argv);
    if (commandLine.action == content::CommandLine::Action::Help) {
        std::fputs(content::kUsage, stdout);
        return 0;
    }
    if (commandLine.action == content::CommandLine::Action::Error) {
        std::fprintf(stderr, "vetrina: %s\n\n%s", commandLine.message.c_str(), content::kUsage);
        return 2;
    }
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    StartupSoundHold soundHold;
    const QString title = applicationTitle(QCoreApplication::applicationFilePath());
    QGuiApplication::setApplicationDisplayName(title);
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(MainWindowDesign::programIcon)));

    TFrmMain FrmMain(commandLine.folder.empty() ? content::programFolder() : commandLine.folder);
    soundHold.releaseAfterFirstFrame(FrmMain);
    runGuarded([&] { FrmMain.FormCreate(); });
    FrmMain.showAtStart();
    application.exec();
    // The players close with the window and wait for their sounds, which wait for the output.
    soundHold.release();
    return 0;
}
