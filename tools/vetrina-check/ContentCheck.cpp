/*
 * Runs the checks of a content folder one after another and collects what they find in a single
 * vector. Each check wraps that vector in a GroupFindings, which stamps its group's name on every
 * finding; locate and presence first settle whether a file is there at all, and only then is it
 * opened and decoded. The album file is read before the descriptions and pictures are checked,
 * because its settings and the last photo found decide what those checks expect. exitCode then
 * reduces the vector to its worst severity.
 */
#include "tools/vetrina-check/ContentCheck.h"

#include "app/BitmapFile.h"
#include "app/MainWindowDesign.h"
#include "content/AlbumModel.h"
#include "content/ContentFolder.h"
#include "content/RegularFile.h"
#include "content/Errors.h"
#include "sound/EMCIDeviceError.h"
#include "sound/SoundFile.h"
#include "tools/vetrina-check/CheckSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace check {

namespace fs = std::filesystem;

// Looks at the file system without opening the file, so a result of Exact or OtherCase does not
// yet mean that it can be read; openFailure explains the cases where it turns out that it cannot.
LocatedFile locate(const std::string& folder, std::string_view relative) {
    LocatedFile file;
    file.path = content::contentPath(folder, relative);
    // The path without the folder in front, for the report. The std::min keeps substr from
    // throwing should the path be shorter than the folder; the shown name is then empty.
    file.shown = file.path.substr(std::min(folder.size(), file.path.size()));
    // Shared by the tests below, whose order counts: the permission test reads what is_directory
    // left here, and symlink_status then overwrites it. symlink_status does not follow the link,
    // which is how a link to nothing is told from nothing at all.
    std::error_code error;
    if (content::isPresent(file.path))
        file.state = content::foundUnderOtherCase(folder, relative) ? FileState::OtherCase
                                                                    : FileState::Exact;
    else if (fs::is_directory(file.path, error))
        file.state = FileState::Folder;
    else if (error == std::errc::permission_denied)
        file.state = FileState::NoPermission;
    else if (fs::is_symlink(fs::symlink_status(file.path, error)))
        file.state = FileState::BrokenLink;
    else
        file.state = FileState::Missing;
    return file;
}

// Opens the file once more just to learn the reason, after a reader has already failed on it. The
// result has no full stop, because callers append ": " and the consequence.
std::string openFailure(const std::string& path, std::int64_t ceiling) {
    // Cleared first and copied right after the constructor, so that the value belongs to this
    // attempt and neither to an earlier failure nor to a later library call.
    errno = 0;
    const content::RegularFile file(path, ceiling);
    const int error = errno;
    using Refusal = content::RegularFile::Refusal;
    switch (file.refusal()) {
    case Refusal::NoPermission:
        return "No permission to read it (look at its permissions and its folder's)";
    case Refusal::NotRegular:
        return "Not an ordinary file (a device, a pipe or a socket), which the program never "
               "reads";
    // The shift by 20 turns bytes into whole megabytes of 1024 * 1024, rounding down: a ceiling of
    // 67108864 would be shown as 64.
    case Refusal::TooLarge:
        return "Larger than the " + std::to_string(ceiling >> 20) +
               " MB the program reads of such a file";
    case Refusal::Folder:
        return "A folder, not a file";
    case Refusal::Missing:
        return "Gone while it was checked, or a link to nothing";
    // The file may open this time although the reader failed before. It then has no refusal to
    // name, and the general sentence at the end is used.
    case Refusal::None:
    case Refusal::Unreadable:
        break;
    }
    if (error == ELOOP)
        return "A loop of symbolic links";
    return "Cannot be opened for reading (" +
           std::string(error != 0 ? std::strerror(error) : "the system gives no reason") + ")";
}

// These three append to the vector the caller handed in, so its size tells a check whether
// anything was reported since it last looked. Only a good finding can be marked as detail.
void GroupFindings::ok(std::string item, std::string message, bool detail) {
    findings_.push_back({Severity::Ok, group_, std::move(item), std::move(message), detail});
}

void GroupFindings::warning(std::string item, std::string message) {
    findings_.push_back({Severity::Warning, group_, std::move(item), std::move(message)});
}

void GroupFindings::error(std::string item, std::string message) {
    findings_.push_back({Severity::Error, group_, std::move(item), std::move(message)});
}

// Returns whether the caller should go on to open the file. A name in other letter case is only a
// warning and goes on; every other state but Exact is reported here as an error, with whenAbsent
// as the consequence, and the caller just returns or moves to its next file.
bool GroupFindings::presence(const LocatedFile& file, std::string_view expected,
                             std::string_view whenAbsent) {
    switch (file.state) {
    case FileState::Exact:
        return true;
    case FileState::OtherCase:
        warning(file.shown, "Its name should be \"" + std::string(expected) +
                                "\", with those capital and small letters. The program finds "
                                "it anyway by ignoring letter case, as Windows does.");
        return true;
    case FileState::Folder:
        error(file.shown, "A folder, not a file: " + std::string(whenAbsent));
        return false;
    case FileState::NoPermission:
        error(file.shown, "No permission to look into its folder (look at the folder's "
                          "permissions): " +
                              std::string(whenAbsent));
        return false;
    case FileState::BrokenLink:
        error(file.shown, "A symbolic link to nothing, or a loop of links: " +
                              std::string(whenAbsent));
        return false;
    case FileState::Missing:
        error(file.shown, "Missing: " + std::string(whenAbsent));
        return false;
    }
    return false;
}

std::string sizeText(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

// Only exactly 1 takes the singular, so 0 reads as "0 lines".
std::string counted(long long count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string photoRange(int first, int last) {
    if (first == last)
        return "photo " + std::to_string(first);
    return "photos " + std::to_string(first) + " to " + std::to_string(last);
}

// The content names may be written with backslashes; outside Windows they are shown with slashes,
// so "a\\b" reads "a/b".
std::string shownName(std::string_view relative) {
    std::string shown(relative);
#ifndef _WIN32
    std::replace(shown.begin(), shown.end(), '\\', '/');
#endif
    return shown;
}

namespace {

// Where the window would show a band with no picture, or lose part of the picture.
std::string backgroundFit(QSize picture, QSize window) {
    // The picture lies in the top-left corner, so a difference can show only on the right or at
    // the bottom. Width and height are judged separately: a picture narrower but taller than the
    // window has an empty band on the right and also loses its lower part. Meant for sizes that
    // differ, since the sentence begins by saying that they do.
    std::string uncovered;
    std::string lost;
    const auto add = [](std::string& list, const char* side) {
        list += list.empty() ? side : std::string(" and ") + side;
    };
    if (picture.width() < window.width())
        add(uncovered, "on the right");
    if (picture.height() < window.height())
        add(uncovered, "at the bottom");
    if (picture.width() > window.width())
        add(lost, "on the right");
    if (picture.height() > window.height())
        add(lost, "at the bottom");
    std::string text = sizeText(picture) + " pixels, not the " + sizeText(window) +
                       " of the window. The program draws it at its own size from the top-left "
                       "corner, without stretching it";
    if (!uncovered.empty())
        text += ", so a band " + uncovered + " stays empty";
    if (!lost.empty())
        text += std::string(uncovered.empty() ? ", so " : ", and ") +
                "what lies beyond the window " + lost + " is never seen";
    return text + ".";
}

} // namespace

void checkBackground(const std::string& folder, std::vector<Finding>& findings) {
    GroupFindings group(findings, "Background picture");
    const LocatedFile file = locate(folder, content::kBackgroundPicture);
    // Begins in lower case because it always follows a colon.
    const std::string withoutIt =
        "the program shows an error when it starts and opens without its background picture.";
    if (!group.presence(file, shownName(content::kBackgroundPicture), withoutIt))
        return;
    QImage picture;
    // Filled in by the loader with oddities that do not stop the picture from loading; they become
    // warnings further down.
    content::BitmapNotes notes;
    try {
        picture = loadBitmapFile(file.path, notes);
    } catch (const content::FileOpenError&) {
        group.error(file.shown,
                    openFailure(file.path, content::readCeiling::kBitmap) + ": " + withoutIt);
        return;
    } catch (const content::StreamReadError&) {
        group.error(file.shown,
                    "Shorter than its headers say (cut short, or its pixels said to lie "
                    "past its end): the program shows the error \"Stream read error\" "
                    "when it starts and opens without its background picture.");
        return;
    } catch (const content::InvalidGraphicError&) {
        group.error(file.shown, "Not a Windows bitmap (BMP) picture that the program can read (no "
                                "bitmap at all, or a layout, compression or size it does not "
                                "know): it shows the error \"Bitmap image is not valid\" when it "
                                "starts and opens without its background picture.");
        return;
    }
    // An empty file raises none of the exceptions above but gives a null image. It has to be
    // caught before the size is compared, or it would be reported as a picture of the wrong size.
    if (picture.isNull()) {
        group.error(file.shown, "Empty (0 bytes): the window opens without a background picture.");
        return;
    }
    if (notes.alphaIgnored)
        group.warning(file.shown, "Has an alpha channel that makes parts of it see-through. The "
                                  "program ignores it and draws the whole picture opaque, in its "
                                  "full colours.");
    if (notes.indicesPastPalette)
        group.warning(file.shown, "Some of its pixels name colours past the end of its palette "
                                  "of " +
                                      counted(notes.paletteSize, "colour", "colours") +
                                      ": the program draws them black.");
    // Several warnings can stand side by side here, but the good finding is given only when the
    // size matches and the loader noted nothing.
    const QSize window = MainWindowDesign::clientSize;
    if (picture.size() != window)
        group.warning(file.shown, backgroundFit(picture.size(), window));
    else if (!notes.alphaIgnored && !notes.indicesPastPalette)
        group.ok(file.shown, sizeText(picture.size()) + " pixels: fills the window exactly.");
}

namespace {

// One row for each sound: where it is, how long it may last before that becomes a nuisance, and
// the two texts for the report. whenLong is used only where longestSeconds is above 0, so it may
// be empty otherwise.
struct SoundRole {
    std::string_view relative;
    double longestSeconds; // 0: no limit
    const char* whenLong;
    const char* without; // what the visitor meets when the sound cannot be opened
};

// A sound that cannot be opened is reported once at start; the program goes on without it,
// every button included. A sound asked for again while it still plays goes on instead of
// starting over.
constexpr SoundRole soundRoles[] = {
    {content::kBackgroundMusic, 0, "",
     "the program shows an error when it starts and plays no music; every button works, and the "
     "exit button ends the program."},
    {content::kHoverSound, 1.0,
     "the pointer entering further thumbnails in that time stays silent, since the sound does not "
     "start again before its end.",
     "the program shows an error when it starts, and the pointer entering a thumbnail makes no "
     "sound; everything else works."},
    {content::kClickSound, 1.5,
     "further clicks in that time stay silent, since the sound does not start again before its "
     "end.",
     "the program shows an error when it starts, and the buttons click silently; every button "
     "works, and the exit button ends the program."},
};

std::string lengthText(double seconds) {
    char text[64];
    // Rounded to whole seconds before it is split, so 119.6 becomes 120 and reads "2 min 0 s", not
    // "1 min 60 s". Below a minute, short sounds get two decimals, as in "1.25 s", because their
    // limits are close to one second.
    if (seconds >= 60) {
        const long whole = std::lround(seconds);
        std::snprintf(text, sizeof text, "%ld min %ld s", whole / 60, whole % 60);
    } else
        std::snprintf(text, sizeof text, seconds < 10 ? "%.2f s" : "%.1f s", seconds);
    return text;
}

// The back end's reason, without the path it names.
std::string reasonOf(const sound::EMCIDeviceError& error, const std::string& path) {
    const std::string message = error.what();
    // Has to match the wording of the exception's message. If that ever differs, the whole message
    // is shown, path included, and nothing is lost.
    const std::string prefix = "Cannot open " + path + ": ";
    return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
}

} // namespace

void checkSounds(const std::string& folder, std::vector<Finding>& findings) {
    GroupFindings group(findings, "Sounds");
    for (const SoundRole& role : soundRoles) {
        const LocatedFile file = locate(folder, role.relative);
        const std::string consequence = role.without;
        if (!group.presence(file, shownName(role.relative), consequence))
            continue;
        try {
            // Decoded as the program plays it, a few buffers at a time, only to count its length.
            sound::SoundFile sound = sound::SoundFile::open(file.path);
            // Room for 65536 frames, each with one sample per channel; read is asked for frames
            // and not for samples, so the buffer has to grow with the channels.
            std::vector<std::int16_t> buffer(std::size_t(65536) * std::size_t(sound.channels()));
            std::int64_t frames = 0;
            for (std::int64_t got; (got = sound.read(buffer.data(), 65536)) > 0;)
                frames += got;
            // The limit itself still passes: 66150 frames at 44100 Hz are read as 65536 + 614 and
            // last exactly 1.5 s, which is not above a limit of 1.5.
            const double seconds = double(frames) / sound.sampleRate();
            const std::string plays = lengthText(seconds) + ", " +
                                      std::to_string(sound.sampleRate()) + " Hz, " +
                                      (sound.channels() == 1 ? "mono" : "stereo");
            if (role.longestSeconds > 0 && seconds > role.longestSeconds)
                group.warning(file.shown, "Plays for " + plays + ": " + role.whenLong);
            else
                group.ok(file.shown, "Plays: " + plays + ".");
        } catch (const sound::EMCIDeviceError& error) {
            group.error(file.shown,
                        "Cannot be played (" + reasonOf(error, file.path) + "): " + consequence);
        }
    }
}

std::vector<Finding> checkContentFolder(const std::string& folder) {
    std::vector<Finding> findings;
    std::error_code error;
    // Without a folder no further check runs, so the report holds this one error instead of one
    // for each file that is not there.
    if (!fs::is_directory(folder, error)) {
        GroupFindings(findings, "Content folder")
            .error(folder, "There is no folder here to check.");
        return findings;
    }
    content::AlbumModel album;
    album.SetDefaults();
    checkBackground(folder, findings);
    checkSounds(folder, findings);
    const content::AlbumSettings settings = checkAlbumFile(folder, findings);
    if (settings.photos)
        album.SetPhotoCount(*settings.photos);
    // The last photo can lie before the album's nominal end. It is worked out once and given to
    // both checks, so that descriptions and pictures are held against the same range.
    const int lastPhoto = lastPhotoOfAlbum(folder, album);
    checkDescriptions(folder, album, lastPhoto, settings.descriptions, findings);
    checkCompanyTexts(folder, findings);
    checkPictures(folder, album, lastPhoto, findings);
    return findings;
}

int exitCode(const std::vector<Finding>& findings) {
    // std::max works here because the enumerators of Severity are declared from harmless to
    // serious; reordering them would change the exit code. With no findings the result stays Ok
    // and the code is 0.
    Severity worst = Severity::Ok;
    for (const Finding& finding : findings)
        worst = std::max(worst, finding.severity);
    switch (worst) {
    case Severity::Ok:
        return 0;
    case Severity::Warning:
        return 1;
    case Severity::Error:
        return 2;
    }
    return 2;
}

} // namespace check
