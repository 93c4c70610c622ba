/*
 * Prints a report on a kiosk's set-up to a stream, a line or more for each point, and boils it
 * down to one exit code. The check finds the program and the content folder, shows the command
 * they make, examines the folder and then looks at the autostart entry and the user service. A
 * missing program path, a missing or misplaced folder or content with errors decides the result;
 * autostart and service are only reported. The folder comes from the options or, when they name
 * none, from the service's settings, and the helpers keep no state between calls.
 */
#include "app/modes/KioskSetupCheck.h"

#include "app/Fonts.h"
#include "content/ContentFolder.h"
#include "tools/vetrina-check/ContentCheck.h"
#include "tools/vetrina-check/Report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <exception>

namespace {

constexpr auto serviceName = "vetrina-kiosk.service";

std::string text(const QString& value) {
    return value.toStdString();
}

// The line the service would start, as the owner could type it.
QString commandLine(const QString& program, const LaunchOptions& options, const QString& folder) {
    QStringList words{program, QStringLiteral("--kiosk")};
    // An idle time equal to the default is left out, so the line shows just what differs from a
    // plain start.
    if (options.idleReturn != LaunchOptions{}.idleReturn)
        words << QStringLiteral("--idle-minutes") << QString::number(options.idleReturn.count());
    if (options.slideshow)
        words << QStringLiteral("--slideshow") << QString::number(options.slideshow->count());
    if (options.hours) {
        // Takes minutes since midnight and pads both parts to two digits: 485 gives 485 / 60 = 8
        // and 485 % 60 = 5, so 08:05.
        const auto clock = [](int minutes) {
            return QStringLiteral("%1:%2")
                .arg(minutes / 60, 2, 10, QChar('0'))
                .arg(minutes % 60, 2, 10, QChar('0'));
        };
        words << QStringLiteral("--hours")
              << clock(options.hours->opens) + QChar('-') + clock(options.hours->closes);
    }
    words << folder;
    // Quoted as a shell would need it, for the owner to copy the line.
    for (QString& word : words) {
        // One character outside this list is enough to quote the word. A single quote cannot stand
        // inside single quotes, so each one closes the quoting, adds an escaped quote and opens it
        // again: Bob's shop becomes 'Bob'\''s shop'.
        if (word.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9_@%+=:,./-]"))))
            word = QLatin1Char('\'') + word.replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
                   QLatin1Char('\'');
    }
    return words.join(QChar(' '));
}

// Compares the paths with links and dots resolved, so a link that leads into the folder counts as
// inside. A path that does not exist has an empty canonical form and gives false. The slash added
// before the comparison keeps /opt/vetrina2 from counting as inside /opt/vetrina.
bool inside(const QString& path, const QString& folder) {
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalPath.isEmpty() || canonicalFolder.isEmpty())
        return false;
    return canonicalPath == canonicalFolder ||
           canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

// The service's state from the user's service manager, asked directly: no shell in between.
void reportService(std::ostream& out) {
    const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (systemctl.isEmpty()) {
        out << "Service:        no systemctl here; the kiosk is not run as a service\n";
        return;
    }
    QProcess process;
    process.start(systemctl,
                  {QStringLiteral("--user"), QStringLiteral("show"), QString::fromUtf8(serviceName),
                   QStringLiteral("--property=LoadState,ActiveState,SubState,NRestarts,"
                                  "FragmentPath")});
    // The wait also fails when the process could not be started, so a failed start, no answer
    // within five seconds, a crash and an error code all end here. The kill matters to a process
    // still running: it is ended before the QProcess goes out of scope.
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        out << "Service:        no user service manager answers (is this the kiosk user's "
               "session?)\n";
        return;
    }
    QMap<QString, QString> values;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        // Splits at the first equals sign, so a value may hold more of them; the empty line at the
        // end of the output has none and is skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1));
    }
    // systemctl show succeeds for an unknown unit too, so the load state, not the exit code, tells
    // whether the service is there.
    if (values.value(QStringLiteral("LoadState")) != QLatin1String("loaded")) {
        out << "Service:        " << serviceName << " is not installed for this user\n";
        return;
    }
    out << "Service:        " << serviceName << " from "
        << text(values.value(QStringLiteral("FragmentPath"))) << ", "
        << text(values.value(QStringLiteral("ActiveState"))) << " ("
        << text(values.value(QStringLiteral("SubState"))) << "), started again "
        << text(values.value(QStringLiteral("NRestarts"), QStringLiteral("0"))) << " times\n";
}

} // namespace

ServiceFolder serviceContentFolder(const QString& home) {
    const QString settings = home + QStringLiteral("/.config/vetrina/kiosk.conf");
    QFile file(settings);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The service manager's environment file: KEY=VALUE lines, the value perhaps quoted.
        QString folder;
        // The loop runs to the end on purpose: when the key stands there twice the last line wins,
        // and a last line with an empty value leads to the default folder.
        for (QString line : QString::fromUtf8(file.readAll()).split('\n')) {
            line = line.trimmed();
            if (!line.startsWith(QLatin1String("VETRINA_CONTENT=")))
                continue;
            // sizeof counts the terminating null as well, hence the minus one: 17 - 1 = 16
            // characters are skipped.
            folder = line.mid(int(sizeof "VETRINA_CONTENT=") - 1);
            // Quotes go only as a matching pair, and the size test keeps a lone quote from serving
            // as both ends. For "/srv/shop" with its quotes, 11 characters, the 9 between them
            // remain.
            if (folder.size() >= 2 && (folder.front() == '"' || folder.front() == '\'') &&
                folder.back() == folder.front())
                folder = folder.mid(1, folder.size() - 2);
        }
        if (!folder.isEmpty())
            return {folder, settings};
    }
    return {home + QStringLiteral("/vetrina-content"), QStringLiteral("the service's default")};
}

int checkKioskSetup(const LaunchOptions& options, std::ostream& out) {
    bool good = true;
    QString program;
    QString programFolder;
    try {
        program = QString::fromStdString(content::executablePath());
        programFolder = QString::fromStdString(content::programFolder());
    } catch (const std::exception& error) {
        out << "Program:        cannot tell where this program lies: " << error.what() << "\n";
        // Ends at once, as both the command line and the test for the program's own folder need
        // these paths.
        return 1;
    }
    out << "Program:        " << text(program) << "\n";

    QString folder;
    if (!options.contentFolder.empty()) {
        folder = QFile::decodeName(QByteArray::fromStdString(options.contentFolder));
        out << "Content folder: " << text(folder) << " (named on the command line)\n";
    } else {
        const ServiceFolder service = serviceContentFolder(QDir::homePath());
        folder = service.folder;
        out << "Content folder: " << text(folder) << " (from " << text(service.from) << ")\n";
    }
    // Printed before the folder is examined, so the owner sees the whole command even when the
    // folder turns out wrong.
    out << "Would run:      " << text(commandLine(program, options, folder)) << "\n";

    const QFileInfo folderInfo(folder);
    // Existence comes first because the test for the program's own folder answers false for a
    // missing path; the content itself is read only when both tests pass.
    if (!folderInfo.isDir()) {
        out << "Problem:        there is no such folder: copy the presentation there, or name "
               "its folder\n";
        good = false;
    } else if (inside(folder, programFolder)) {
        out << "Problem:        the content is in the program's own folder, which an upgrade "
               "overwrites and a removal deletes: give it a folder of its own\n";
        good = false;
    } else {
        ensureTahoma();
        QString checked = folderInfo.absoluteFilePath();
        // The slash is added only where none stands, so /srv/shop and /srv/shop/ reach the checker
        // alike.
        if (!checked.endsWith(QLatin1Char('/')))
            checked += QLatin1Char('/');
        const std::vector<check::Finding> findings =
            check::checkContentFolder(QFile::encodeName(checked).toStdString());
        out << "Content check:  " << check::summaryLine(findings) << "\n";
        for (const check::Finding& finding : findings) {
            // Only errors are listed one by one; findings of another severity show at most in the
            // summary line.
            if (finding.severity == check::Severity::Error)
                out << "  error: " << finding.item << ": " << finding.message << "\n";
        }
        // Only the checker's code 2 makes the set-up fail; any other code leaves the result as it
        // was.
        if (check::exitCode(findings) == 2) {
            out << "                vetrina-check " << text(folder) << " tells everything\n";
            good = false;
        }
    }
    const QString autostart =
        QDir::homePath() + QStringLiteral("/.config/autostart/vetrina-kiosk.desktop");
    // A missing entry is told but leaves the verdict alone, as does whatever the service report
    // says: exit code 0 does not mean that the service runs.
    out << "Autostart:      " << text(autostart)
        << (QFileInfo::exists(autostart) ? "\n"
                                         : " is missing: the session will not start the service\n");
    reportService(out);
    out << (good ? "The kiosk is ready.\n" : "The kiosk is not ready.\n");
    return good ? 0 : 1;
}
