// vetrina-check: tells the people who prepare a content folder what the program will make of
// it, and draws the album's pages on a contact sheet.
#include "app/Fonts.h"
#include "content/ContentFolder.h"
#include "tools/vetrina-check/ContactSheet.h"
#include "tools/vetrina-check/ContentCheck.h"
#include "tools/vetrina-check/Report.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Goes to standard output with code 0 when asked for, and to standard error when the arguments
// cannot be understood.
constexpr const char* usage =
    "Usage: vetrina-check [FOLDER] [--all] [--sheet FILE.png]\n"
    "\n"
    "Checks a content folder of the presentation (by default the folder this program lies in)\n"
    "the way the presentation reads it, and prints what it found: the pictures, sounds and\n"
    "descriptions, Album.txt (\"photos: N\", 1 to 999; \"descriptions: utf-8\") and Testi.txt\n"
    "(the company's texts; \"language: it|en|de|fr|es\" and the interface's own keys), each\n"
    "text against its label.\n"
    "\n"
    "  --all               list every good thumbnail and photo too\n"
    "  --sheet FILE.png    also draw the album's pages, as the presentation shows them, into\n"
    "                      FILE.png\n"
    "\n"
    "Exit code: 0 when everything is in order, 1 for warnings only, 2 for errors.\n";

// Also returned when the sheet cannot be written. It equals the code the usage text gives for
// errors, so a script sees 2 in each of these cases.
constexpr int usageError = 2;

struct Arguments {
    std::optional<std::string> folder;
    std::optional<std::string> sheet;
    bool all = false;
    bool help = false;
};

// Returns nothing as soon as an argument does not fit. Reading goes on after --help, so a bad
// argument behind it still counts as a usage error.
std::optional<Arguments> parse(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            arguments.help = true;
        } else if (argument == "--all") {
            arguments.all = true;
        } else if (argument == "--sheet" && i + 1 < argc && !arguments.sheet) {
            // Takes the next argument whatever it looks like, even one starting with a dash.
            arguments.sheet = argv[++i];
        } else if (argument.starts_with("-") || arguments.folder) {
            // Reached by an unknown option, a second folder, a repeated --sheet, or a --sheet with
            // no file name after it.
            return std::nullopt;
        } else {
            arguments.folder = argument;
        }
    }
    return arguments;
}

int terminalWidth() {
    winsize size{};
    // Output sent to a file or pipe has no window size, and some terminals report zero columns;
    // both get the fallback of 100.
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 100;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = parse(argc, argv);
    if (!arguments) {
        std::cerr << usage;
        return usageError;
    }
    if (arguments->help) {
        std::cout << usage;
        return 0;
    }
    std::string folder = arguments->folder.value_or(content::programFolder());
    // An empty folder is left alone: back() needs at least one character, and a lone separator
    // would name a different place.
    if (!folder.empty() && content::kFolderSeparators.find(folder.back()) == std::string::npos)
        folder += content::kFolderSeparators.front();

    // The labels and the sheet need fonts, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform while this is constructed, so the variable has to be set before. Qt
    // may also remove its own options from argv, which parse has read by now.
    QApplication application(argc, argv);
    ensureTahoma();

    // The sheet's file is opened first, by its name's own bytes: a sheet that cannot be written
    // is said before any report says the folder is in order.
    QFile sheetFile;
    if (arguments->sheet) {
        // An existing file is emptied here, so its old contents are gone even if drawing or saving
        // fails later.
        const int descriptor =
            ::open(arguments->sheet->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // The second test runs only with a valid descriptor. AutoCloseHandle hands that descriptor
        // to sheetFile, which closes it on every way out of main.
        if (descriptor < 0 ||
            !sheetFile.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            std::cerr << "Cannot write the contact sheet to " << *arguments->sheet << ": "
                      << std::strerror(errno) << "\n";
            return usageError;
        }
    }
    const std::vector<check::Finding> findings = check::checkContentFolder(folder);
    check::printReport(std::cout, folder, findings, {terminalWidth(), arguments->all});
    if (arguments->sheet) {
        const QImage sheet = check::renderContactSheet(folder);
        // Written data may still sit in the file's buffer, so flush brings a failure such as a
        // full disk to light while it can still be reported.
        if (!sheet.save(&sheetFile, "PNG") || !sheetFile.flush()) {
            std::cerr << "Cannot write the contact sheet to " << *arguments->sheet << ": "
                      << sheetFile.errorString().toStdString() << "\n";
            // The report is already printed by now, but this code replaces the one the findings
            // would give.
            return usageError;
        }
        std::cout << "Contact sheet of the album pages written to " << *arguments->sheet << "\n";
    }
    // A sheet that was written leaves the exit code to the findings alone.
    return check::exitCode(findings);
}
