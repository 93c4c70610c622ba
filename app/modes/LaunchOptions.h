#pragma once

#include "app/modes/OpeningHours.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// How the program is asked to run from its command line. Without any option it runs as a
// window of the design's size; the options are for shop windows and large screens.
struct LaunchOptions {
    // The window covers the screen, the design scaled to fit and centred.
    bool fullScreen = false;
    // Full screen, the exit locked to a staff key, back to the start when nobody is there.
    bool kiosk = false;
    // How long without input before a kiosk returns to its start.
    std::chrono::minutes idleReturn{3};
    // While nobody is there, a kiosk steps through the photos this often.
    std::optional<std::chrono::seconds> slideshow;
    // Out of these hours a kiosk switches the screen and the music off.
    std::optional<OpeningHours> hours;
    // Instead of running, a kiosk tells what would run and from where, and whether it is ready.
    bool check = false;
    // The content folder named on the line, absolute and ending in its separator; empty for the
    // folder beside the executable.
    std::string contentFolder;
};

// The outcome of reading a command line: the options, or the text to show and the exit code.
struct LaunchParse {
    LaunchOptions options;
    bool exitNow = false; // help asked for, or the line is wrong
    int exitCode = 0;
    QString message; // for the terminal: the help on success, the fault otherwise
};

// Reads the program's arguments, the program name first. Given the same arguments as the bytes
// the system gave (rawArguments), the content folder is taken by its bytes: a name that is not
// text in the system's encoding survives no round trip through QString.
LaunchParse parseLaunchOptions(const QStringList& arguments,
                               const std::vector<std::string>& rawArguments = {});

// The arguments as the system gave them, for parseLaunchOptions.
QStringList argumentsOf(int argc, char* argv[]);
std::vector<std::string> rawArgumentsOf(int argc, char* argv[]);
