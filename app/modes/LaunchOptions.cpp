/*
 * Turns the program's arguments into launch options, or into a message and exit code with which
 * the caller is to stop. The arguments travel twice, decoded for Qt's parser and as raw bytes, so
 * that the content folder can keep the exact bytes it was typed with. Both lists have to come from
 * the same argc and argv, because they are matched by position. Parsing stops at the first fault,
 * and a value is taken over only after its range or form has been tested.
 */
#include "app/modes/LaunchOptions.h"

#include "content/CommandLine.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A whole number in [low, high], or nothing.
std::optional<int> boundedNumber(const QString& text, int low, int high) {
    // The flag tells a real 0 from text that is no number: empty text, 5x and a number too large
    // for an int all clear it.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Starts from a fresh result, so options read before the fault are not handed on half filled.
LaunchParse failure(const QString& message) {
    LaunchParse parse;
    parse.exitNow = true;
    parse.exitCode = 2;
    parse.message = message + QStringLiteral("\nTry --help.\n");
    return parse;
}

} // namespace

// Decoding by the locale can lose bytes that are not valid in it, so the result suits comparing
// and showing but may not lead back to the same file name.
QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Keeps the program's name at index 0, so each index means the same argument as in the decoded
// list.
std::vector<std::string> rawArgumentsOf(int argc, char* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

// The order of the tests decides which message appears: syntax, help, folder, options that need
// the kiosk, then their values. So --help with --idle-minutes 0 shows the help, while an unknown
// option fails even beside --help.
LaunchParse parseLaunchOptions(const QStringList& arguments,
                               const std::vector<std::string>& rawArguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows the presentation whose content files lie in the folder named, or without one the\n"
        "presentation beside the executable. Make a content folder with vetrina-make, check one\n"
        "with vetrina-check."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption fullScreen(
        QStringLiteral("fullscreen"),
        QStringLiteral("Covers the whole screen, the presentation scaled to fit."));
    const QCommandLineOption kiosk(
        QStringLiteral("kiosk"),
        QStringLiteral(
            "Full screen for a shop window: the exit button does nothing, Ctrl+Alt+Shift+Q "
            "ends the program, and it returns to its start when nobody is there."));
    const QCommandLineOption idle(
        QStringLiteral("idle-minutes"),
        QStringLiteral("Kiosk: minutes without input before the start returns (default 3)."),
        QStringLiteral("minutes"));
    const QCommandLineOption slideshow(
        QStringLiteral("slideshow"),
        QStringLiteral("Kiosk: while nobody is there, shows the photos one after another, "
                       "each for this many seconds."),
        QStringLiteral("seconds"));
    const QCommandLineOption hours(
        QStringLiteral("hours"),
        QStringLiteral("Kiosk: the opening hours, such as 08:00-20:00 or 20:00-02:00; out of "
                       "them the screen and the music are off."),
        QStringLiteral("from-to"));
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("Kiosk: runs nothing, but tells what would run and from where, whether "
                       "the content folder is in order and how the user service stands; exit "
                       "code 0 when ready. Without a folder, the service's folder."));
    parser.addOptions({help, fullScreen, kiosk, idle, slideshow, hours, check});
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("The content folder (a name starting with - "
                                                "comes after --)."),
                                 QStringLiteral("[folder]"));
    // parse() leaves errors to this function, where process() would print them and end the program
    // itself. It skips the first argument as the program's name.
    if (!parser.parse(arguments))
        return failure(parser.errorText());

    LaunchParse parse;
    if (parser.isSet(help)) {
        parse.exitNow = true;
        // The parser names the application object's file, or none before there is one: the
        // name the program was started by is the one to show.
        const QString name = QFileInfo(arguments.value(0, QStringLiteral("vetrina"))).fileName();
        // Only the first word after Usage is replaced: started as /usr/bin/vetrina, the help
        // begins with "Usage: vetrina".
        parse.message = parser.helpText().replace(
            QRegularExpression(QStringLiteral("^Usage: \\S+")), QStringLiteral("Usage: ") + name);
        return parse;
    }
    LaunchOptions& options = parse.options;
    options.kiosk = parser.isSet(kiosk);
    options.fullScreen = options.kiosk || parser.isSet(fullScreen);
    // Each positional argument's own bytes: the next argument that reads as it, in order.
    std::vector<std::string> positional;
    // With lists of different lengths the positions would not match, so the raw bytes are then
    // left unused and every folder name is encoded from its decoded form.
    const bool raw = rawArguments.size() == std::size_t(arguments.size());
    // Starts behind the program's name, which must not be taken for a folder, and moves past each
    // match: for two equal arguments at 1 and 2, the second search begins at 2 and finds its own
    // entry.
    qsizetype from = 1;
    for (const QString& argument : parser.positionalArguments()) {
        const qsizetype at = raw ? arguments.indexOf(argument, from) : -1;
        if (at > 0) {
            positional.push_back(rawArguments[std::size_t(at)]);
            from = at + 1;
        } else {
            // Reached when the raw list was not usable or the argument was not found in it.
            positional.push_back(QFile::encodeName(argument).toStdString());
        }
    }
    const content::FolderArgument folder = content::contentFolderArgument(positional);
    if (!folder.problem.empty())
        return failure(QFile::decodeName(QByteArray::fromStdString(folder.problem)) +
                       QStringLiteral("."));
    options.contentFolder = folder.folder;
    // Refuses these options outside the kiosk instead of ignoring them: --slideshow 10 alone fails
    // with "--slideshow works only with --kiosk."
    for (const QCommandLineOption* kioskOnly : {&idle, &slideshow, &hours, &check}) {
        if (parser.isSet(*kioskOnly) && !options.kiosk)
            return failure(QStringLiteral("--%1 works only with --kiosk.")
                               .arg(kioskOnly->names().constFirst()));
    }
    if (parser.isSet(idle)) {
        // The upper end is a day, 24 * 60 = 1440. The lower end matters to KioskMode::check, which
        // returns to the start once the idle time has reached this limit: with 0 that would hold
        // at the first check after any input.
        const auto minutes = boundedNumber(parser.value(idle), 1, 24 * 60);
        if (!minutes)
            return failure(QStringLiteral("--idle-minutes takes a whole number of minutes from "
                                          "1 to 1440, not \"%1\".")
                               .arg(parser.value(idle)));
        options.idleReturn = std::chrono::minutes(*minutes);
    }
    if (parser.isSet(slideshow)) {
        // Without the option the value stays empty, which KioskMode takes as no slideshow; it
        // reads the seconds only once a slideshow has been started.
        const auto seconds = boundedNumber(parser.value(slideshow), 1, 3600);
        if (!seconds)
            return failure(QStringLiteral("--slideshow takes a whole number of seconds from 1 "
                                          "to 3600, not \"%1\".")
                               .arg(parser.value(slideshow)));
        options.slideshow = std::chrono::seconds(*seconds);
    }
    options.check = parser.isSet(check);
    if (parser.isSet(hours)) {
        options.hours = parseOpeningHours(parser.value(hours));
        // An empty result has to stop here: KioskMode reads missing hours as always open, so a
        // mistyped time would otherwise leave the screen on all night without a word.
        if (!options.hours)
            return failure(QStringLiteral("--hours takes an opening and a closing time on a "
                                          "24-hour clock, such as 08:00-20:00, not \"%1\".")
                               .arg(parser.value(hours)));
    }
    return parse;
}
