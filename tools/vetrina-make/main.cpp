// vetrina-make: turns a folder of the user's own photos, captions, background, sounds and texts
// into a complete presentation folder, then checks it with vetrina-check.
#include "content/ContentFolder.h"
#include "tools/vetrina-make/Maker.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// Goes to standard output with code 0 when help is asked for, and to standard error with code 2
// when the command line is wrong.
constexpr const char* usage =
    "Usage: vetrina-make SOURCE OUTPUT [--replace-characters] [--first-50] [--name TEXT]\n"
    "\n"
    "Makes the presentation folder OUTPUT (the vetrina program with its content) from the\n"
    "material in the folder SOURCE, which is only read:\n"
    "  photos        JPEG, PNG, TIFF, WebP or HEIC files, in name order, 1 to 999; an album\n"
    "                of other than 50 photos gets an Album.txt giving their number\n"
    "  captions.txt  optional: \"PHOTO NAME: caption\" lines, UTF-8, in the album's order;\n"
    "                or a NAME.txt beside each photo NAME.jpg\n"
    "  background.*  the background picture, any of the picture formats; the company's\n"
    "                name is written on it (--name, else Testi.txt's \"company name\")\n"
    "  logo.*        optional: the company's symbol, shown in the company button\n"
    "  music.*, click.*, hover.*  the music and the two cues, any sound format (WAV, MP3,\n"
    "                FLAC, Ogg...); the demo's where missing\n"
    "  Testi.txt     optional: the company's own texts for the company and contacts panels,\n"
    "                and the interface's language (\"language: en\")\n"
    "\n"
    "Captions are written in Windows-1252 when every one has a form in it, otherwise in UTF-8,\n"
    "with \"descriptions: utf-8\" in Album.txt.\n"
    "\n"
    "  --replace-characters  keep Windows-1252: write characters that it lacks with their\n"
    "                        usual stand-ins (\"ł\" as \"l\", \"→\" as \"->\")\n"
    "  --first-50            take only the first 50 photos, the built-in album\n"
    "  --name TEXT           the name written on the background (\"\" for none)\n"
    "\n"
    "Exit code: 2 when the folder could not be made or has errors, else vetrina-check's on\n"
    "the result (0 in order, 1 warnings).\n";

// A bar on the terminal, redrawn in place; nothing when the output is not a terminal.
void showProgress(int done, int total) {
    // The bar goes to standard error, so redirecting only the report on standard output leaves it
    // visible, and redirecting standard error drops it.
    if (!isatty(STDERR_FILENO))
        return;
    constexpr int width = 40;
    // Whole-number division rounds down: 13 of 50 gives 13 * 40 / 50 = 10 marks. A total of 0
    // shows a full bar instead of dividing by zero. done must stay within 0 to total, since a
    // negative length would turn into a huge std::size_t below.
    const int filled = total == 0 ? width : done * width / total;
    // The carriage return goes back to the start of the line, so each call overwrites the bar
    // before it. The temporary strings live until the call ends, which keeps their c_str()
    // pointers valid.
    std::fprintf(stderr, "\rPhotos [%s%s] %d/%d", std::string(std::size_t(filled), '#').c_str(),
                 std::string(std::size_t(width - filled), ' ').c_str(), done, total);
    // Only the last step ends the line, so that later output doesn't start on the bar.
    if (done == total)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

} // namespace

// Arguments are read before the toolkit starts, so help and usage errors need no application
// object.
int main(int argc, char** argv) {
    make::MakeOptions options;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << usage;
            return 0;
        }
        if (argument == "--replace-characters")
            options.replaceCharacters = true;
        else if (argument == "--first-50")
            options.firstPhotosOnly = true;
        else if (argument == "--name" && i + 1 < argc) {
            // Takes the next argument whatever it looks like, even one starting with a dash. As
            // the last argument, --name has no value and falls through to the unknown option
            // branch.
            options.companyName = argv[++i];
            // Tells a name given as "" from no --name at all; both leave companyName empty. Set
            // again at each --name, so the last one counts.
            options.noCompanyName = options.companyName.empty();
        } else if (argument.starts_with("-")) {
            std::cerr << "vetrina-make: unknown option " << argument << "\n\n" << usage;
            return 2;
        } else
            folders.push_back(argument);
    }
    // Options may stand between the folders, as in "in --first-50 out"; only the order of the two
    // folders matters.
    if (folders.size() != 2) {
        std::cerr << usage;
        return 2;
    }
    options.source = folders[0];
    options.output = folders[1];
    options.programFolder = content::programFolder();

    // The company's name is drawn with the toolkit's fonts, which need an application of the
    // graphical kind; it never opens a window, so it needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Reads QT_QPA_PLATFORM as it is constructed, so the variable has to be set before this line.
    QGuiApplication application(argc, argv);
    std::cout << "Making " << options.output << " from " << options.source << "\n";
    const make::MakeResult result = make::makePresentation(options, showProgress);
    for (const std::string& line : result.done)
        std::cout << "  made     " << line << "\n";
    for (const std::string& line : result.warnings)
        std::cout << "  WARNING  " << line << "\n";
    for (const std::string& line : result.errors)
        std::cout << "  ERROR    " << line << "\n";
    // Warnings alone don't stop here; the checker still runs.
    if (!result.errors.empty()) {
        std::cout << "\nThe presentation was not made: fix the errors above and run again.\n";
        return 2;
    }
    // Flushed because the checker writes straight to the same output; text still buffered here
    // could appear after its report.
    std::cout << "\nThe checker's report on " << options.output << ":\n\n" << std::flush;
    QProcess checker;
    checker.setProcessChannelMode(QProcess::ForwardedChannels);
    checker.start(QString::fromStdString(options.programFolder + "vetrina-check"),
                  {QString::fromStdString(options.output)});
    // -1 waits without the default 30-second limit. A checker that fails to start or crashes has
    // no meaningful exit code, so both cases return 2.
    if (!checker.waitForFinished(-1) || checker.exitStatus() != QProcess::NormalExit) {
        std::cerr << "vetrina-check could not be run from " << options.programFolder << "\n";
        return 2;
    }
    return checker.exitCode();
}
