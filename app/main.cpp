#include "app/ApplicationTitle.h"
#include "app/BuiltInPictures.h"
#include "app/DisplayCheck.h"
#include "app/ExceptionDisplay.h"
#include "app/MainWindow.h"
#include "app/MainWindowDesign.h"
#include "app/modes/ContentCache.h"
#include "app/modes/FullScreenFrame.h"
#include "app/modes/KioskMode.h"
#include "app/modes/KioskSetupCheck.h"
#include "app/modes/LaunchOptions.h"
#include "app/modes/ScreenPower.h"
#include "app/modes/ScreenSaverInhibit.h"
#include "app/modes/StartupSoundHold.h"
#include "content/ContentFolder.h"
#include "tools/vetrina-check/ContentCheck.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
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

// The first error the content checker finds in a folder, as one line; empty when it finds none.
QString firstContentError(const QString& folder) {
    for (const check::Finding& finding :
         check::checkContentFolder(QFile::encodeName(folder).toStdString())) {
        if (finding.severity == check::Severity::Error)
            return QString::fromStdString(finding.item + ": " + finding.message);
    }
    return {};
}

} // namespace

int main(int argc, char* argv[]) {
    const LaunchParse launch = parseLaunchOptions(argumentsOf(argc, argv), rawArgumentsOf(argc, argv));
    if (launch.exitNow) {
        std::fputs(qPrintable(launch.message), launch.exitCode == 0 ? stdout : stderr);
        return launch.exitCode;
    }
    const LaunchOptions& options = launch.options;
    if (options.check) {
        // The checker needs fonts, never a screen: the owner may ask from a terminal over SSH.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        int toolkitArgc = argc > 0 ? 1 : 0;
        QApplication application(toolkitArgc, argv);
        return checkKioskSetup(options, std::cout);
    }
    preferXWayland();
    if (const QString missing = missingDisplay(); !missing.isEmpty()) {
        std::fprintf(stderr, "vetrina: %s\n", qPrintable(missing));
        return 1;
    }
    // The command line is the program's own: the toolkit sees the program's name alone.
    int toolkitArgc = argc > 0 ? 1 : 0;
    if (options.fullScreen)
        FullScreenFrame::scaleToScreen(toolkitArgc, argv, MainWindowDesign::clientSize);
    QApplication application(toolkitArgc, argv);
    StartupSoundHold soundHold;
    const QString title = applicationTitle(programPathText(argc, argv));
    QGuiApplication::setApplicationDisplayName(title);
    QApplication::setWindowIcon(programIcon());

    // Without its own folder the program has no content to show: it says why and ends.
    std::string contentFolder = options.contentFolder;
    if (contentFolder.empty()) {
        bool folderFound = false;
        runGuarded([&] {
            contentFolder = content::programFolder();
            folderFound = true;
        });
        if (!folderFound)
            return 1;
    }
    // A kiosk runs from a copy of its own, and switches to new content in the folder it was
    // given once nobody is there.
    std::unique_ptr<ContentCache> cache;
    const QString source = QFile::decodeName(QByteArray::fromStdString(contentFolder));
    if (options.kiosk) {
        cache = std::make_unique<ContentCache>(
            source,
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                QStringLiteral("/vetrina/kiosk"),
            &firstContentError);
        const QString copy = cache->start();
        if (copy.isEmpty()) {
            KioskMode::logEvent("no copy of the content folder (it cannot be copied, or another "
                                "kiosk holds the cache): running from the folder itself");
        } else {
            contentFolder = QFile::encodeName(copy).toStdString();
            KioskMode::logEvent(qPrintable(QStringLiteral("running from a copy of ") + source +
                                           QStringLiteral(" in ") + copy));
        }
    }
    ScreenPower screenPower;
    for (bool first = true;; first = false) {
        auto FrmMain = std::make_unique<TFrmMain>(contentFolder);
        if (first)
            soundHold.releaseAfterFirstFrame(*FrmMain);
        runGuarded([&] { FrmMain->FormCreate(); });
        std::unique_ptr<FullScreenFrame> frame;
        if (options.fullScreen) {
            frame = std::make_unique<FullScreenFrame>(*FrmMain);
            runGuarded([&] { FrmMain->FormShow(); });
            frame->setSurroundings(FrmMain->largeBackground().whole,
                                   FrmMain->largeBackground().designAt);
            frame->showOverScreen();
        } else {
            FrmMain->showAtStart();
        }
        std::unique_ptr<KioskMode> kiosk;
        std::unique_ptr<ScreenSaverInhibit> screenSaverHold;
        if (options.kiosk) {
            kiosk = std::make_unique<KioskMode>(*FrmMain, *frame, options);
            const auto holdScreen = [&] {
                screenSaverHold = std::make_unique<ScreenSaverInhibit>(
                    title, QStringLiteral("A presentation is on show"));
            };
            holdScreen();
            // The screen saver is held off only while the screen is meant to be on.
            QObject::connect(kiosk.get(), &KioskMode::screenWanted, [&, holdScreen](bool on) {
                if (on) {
                    screenPower.switchOn();
                    if (!screenSaverHold)
                        holdScreen();
                } else {
                    screenSaverHold.reset();
                    if (!screenPower.switchOff())
                        KioskMode::logEvent("the X server has no power management: the screen "
                                            "stays lit");
                }
            });
            kiosk->checkHours();
            if (cache != nullptr && !cache->running().isEmpty())
                kiosk->watchContent(*cache, source);
        }
        const int code = application.exec();
        if (code == KioskMode::contentSwitchExitCode && cache != nullptr) {
            // The window again, on the new copy; the old copy goes once nothing reads it.
            screenSaverHold.reset();
            kiosk.reset();
            frame.reset();
            FrmMain.reset();
            cache->switched();
            contentFolder = QFile::encodeName(cache->running()).toStdString();
            KioskMode::logEvent("switched to the new content");
            continue;
        }
        // The window is gone, and the process follows within a second whatever closing the
        // players waits for: a sound server that does not answer, a sound still loading.
        endWithin(std::chrono::milliseconds(900), code);
        screenSaverHold.reset();
        kiosk.reset();
        frame.reset();
        // The players close with the window and wait for their sounds, which wait for the
        // output.
        soundHold.release();
        return code;
    }
}
