// The thumbnails and photos of the catalogue: each read by the program's own JPEG load, then
// their sizes, colours and orientation, and whether the two pictures of a photo match.
#include "app/album/AlbumDesign.h"
#include "app/album/FitRule.h"
#include "app/album/JpegFile.h"
#include "content/AlbumModel.h"
#include "content/Catalogue.h"
#include "content/ContentFolder.h"
#include "content/Errors.h"
#include "content/RegularFile.h"
#include "tools/vetrina-check/CheckSteps.h"
#include "tools/vetrina-check/JpegHeader.h"
#include "tools/vetrina-check/PictureFormat.h"

#include <QImage>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <unistd.h>

namespace check {

namespace {

namespace fs = std::filesystem;

// Enlarged beyond this, a picture drawn without smoothing looks coarse.
constexpr double coarseScale = 1.5;

// A thumbnail beyond this many pixels slows every page fill that decodes it.
constexpr std::int64_t largeThumbnailPixels = 2'000'000;

// The differences between the two kinds of picture, so that the same checks serve both. The
// instances fill it by position, so a new field must go into both in the same place. The "when"
// texts are ends of sentences, and their punctuation matters: whenMissing has no full stop because
// its users go on after it, while the others bring their own.
struct PictureKind {
    // Folder name and start of the file name in one, joined by a backslash; checkKind splits it
    // there, lastPhotoOfAlbum uses it whole.
    std::string_view prefix;
    const char* group;
    const char* noun;
    const char* plural;
    // The space the picture is fitted into before any scaling to the screen; largestScreenSize
    // multiplies it.
    QSize area;
    const char* areaName;
    // Turns on what applies to album cells alone: the limit on pixels, and the lookup of numbers
    // past the catalogue on the last page.
    bool thumbnail;
    const char* whenFolderMissing;
    const char* whenMissing;
    const char* whenUnreadable;
    const char* whenOpenFails;
    const char* whenDamaged;
};

const PictureKind thumbnails{
    content::kThumbnailPrefix,
    "Thumbnails",
    "thumbnail",
    "thumbnails",
    AlbumDesign::slotSize,
    "its album cell",
    true,
    "so the album shows only empty white cells.",
    "the album shows an empty white cell",
    "the album shows an empty white cell in its place.",
    "the program shows the error \"Cannot open file ...\" each time its album page is shown, "
    "and an empty white cell.",
    "the album shows what can be decoded, with grey where the picture data is broken or "
    "missing.",
};

const PictureKind photos{
    content::kPhotoPrefix,
    "Photos",
    "photo",
    "photos",
    AlbumDesign::zoomBounds.size(),
    "the zoom view",
    false,
    "so the zoom view never shows a photo.",
    "a click on the thumbnail opens the zoom view still showing the photo and the description "
    "shown before",
    "the zoom view shows an empty grey area, with the photo's description.",
    "the program shows the error \"Cannot open file ...\" when the photo is opened.",
    "the zoom view shows what can be decoded, with grey where the picture data is broken or "
    "missing.",
};

// What the pictures of one kind came to, for the summary and for matching the pairs.
struct KindResult {
    std::map<int, QSize> decoded; // photo number to pixel size, of the pictures that decoded
    int good = 0;                 // read with nothing to report
    // Width and height as a pair, since QSize has no order for a set. Equal sizes fold into one
    // entry, so the count is that of different sizes.
    std::set<std::pair<int, int>> sizes;
    std::set<std::string> colours;
};

// "4:3", or "1.41:1" when the sides share no small ratio.
std::string proportions(QSize size) {
    // 1600 x 1200 has the divisor 400 and gives 4:3. Two zero sides would make the divisor 0, so
    // checkPictures skips empty sizes before it comes here.
    const int divisor = std::gcd(size.width(), size.height());
    const int across = size.width() / divisor;
    const int down = size.height() / divisor;
    // 1410 x 1000 reduces to 141:100, which is over the limit and is written as 1.41:1. An upright
    // 1000 x 1410 becomes 0.71:1.
    if (across <= 32 && down <= 32)
        return std::to_string(across) + ":" + std::to_string(down);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f:1", double(size.width()) / size.height());
    return text;
}

// How an orientation tag asks to turn the picture, and how it looks when the tag is ignored.
struct Orientation {
    const char* asked;
    const char* looks;
};

std::optional<Orientation> orientationOf(int tag) {
    switch (tag) {
    case 2:
        return Orientation{"mirrored left to right", "mirrored"};
    case 3:
        return Orientation{"turned half a turn", "upside down"};
    case 4:
        return Orientation{"mirrored top to bottom", "upside down and mirrored"};
    // Tags 5 and 7 differ in the direction of the quarter turn; the wording leaves that open and
    // so fits both.
    case 5:
    case 7:
        return Orientation{"mirrored and turned a quarter turn", "on its side and mirrored"};
    case 6:
        return Orientation{"turned a quarter turn clockwise", "on its side"};
    case 8:
        return Orientation{"turned a quarter turn anticlockwise", "on its side"};
    // Tag 1 is upright. Other numbers can arrive too, as the EXIF value is passed on as stored,
    // and they count as no request to turn.
    default:
        return std::nullopt;
    }
}

std::string percent(double scale) {
    // Rounded to a whole number, so a scale of 1.502 is over coarseScale and yet reads as "150 %".
    return std::to_string(std::lround(scale * 100)) + " %";
}

// The pictures of one kind that share a cause, reported once: one picture as it is, several in
// one finding that counts them and folds their numbers.
class Causes {
public:
    // one: the message for a single picture; many: for several, after "N thumbnails".
    void add(const std::string& key, Severity severity, int number, const std::string& shown,
             std::string one, std::string many) {
        // An existing cause is left as it is, so the severity and both texts of the first picture
        // stand for all with the same key. Whatever differs between pictures must therefore stay
        // out of the text for several, or be part of the key.
        auto [cause, added] = causes_.try_emplace(key);
        if (added) {
            // The map sorts by key; this list keeps the order in which the causes were first met,
            // and report follows it.
            order_.push_back(key);
            cause->second = {severity, {}, {}, std::move(one), std::move(many)};
        }
        cause->second.numbers.push_back(number);
        cause->second.shown.push_back(shown);
    }

    // Clears nothing, so a second call would report the same causes again. Call it once, after the
    // last add.
    void report(const char* plural, GroupFindings& group) const {
        for (const std::string& key : order_) {
            const Cause& cause = causes_.at(key);
            // The finding is filed under the first picture: with three numbers the item reads as
            // that picture's name and " and 2 more".
            std::string item = cause.shown.front();
            std::string message = cause.one;
            if (cause.numbers.size() > 1) {
                item += " and " + std::to_string(cause.numbers.size() - 1) + " more";
                // The text for several starts with its verb, because the count and the plural go
                // in front: "12 thumbnails are so small ...".
                message = std::to_string(cause.numbers.size()) + " " + plural + " " + cause.many +
                          " They are those of " + folded(cause.numbers) + ".";
            }
            if (cause.severity == Severity::Error)
                group.error(item, message);
            else
                group.warning(item, message);
        }
    }

private:
    // "photos 190 to 199, 203 and 210".
    static std::string folded(const std::vector<int>& numbers) {
        std::vector<std::string> runs;
        // Needs the numbers in rising order, as checkKind adds them. For 190, 191, 192, 203 the
        // inner loop moves j to 192, the run becomes "190 to 192", and i goes on at 203, a run of
        // its own.
        for (std::size_t i = 0; i < numbers.size();) {
            std::size_t j = i;
            while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
                ++j;
            runs.push_back(j == i
                               ? std::to_string(numbers[i])
                               : std::to_string(numbers[i]) + " to " + std::to_string(numbers[j]));
            i = j + 1;
        }
        std::string text = "photos ";
        for (std::size_t i = 0; i < runs.size(); ++i)
            text += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
        return text;
    }

    struct Cause {
        Severity severity;
        std::vector<int> numbers;
        std::vector<std::string> shown;
        std::string one;
        std::string many;
    };
    std::vector<std::string> order_;
    std::map<std::string, Cause> causes_;
};

// The size vetrina-make writes: the area the picture is drawn in, in the device pixels of full
// screen on the largest screen.
QSize largestScreenSize(QSize area) {
    // The conversion to int cuts off the fraction, so adding 0.5 rounds a positive size to the
    // nearest pixel: 100.6 becomes 101, 100.4 stays 100.
    return {int(area.width() * content::kLargestScale + 0.5),
            int(area.height() * content::kLargestScale + 0.5)};
}

std::string screenText() {
    return std::to_string(content::kLargestScreen.width) + " x " +
           std::to_string(content::kLargestScreen.height);
}

std::string targetSize(const PictureKind& kind) {
    return sizeText(largestScreenSize(kind.area));
}

// Reduced more than this, a picture is larger than even the largest screen shows it.
constexpr double largeScale = 0.95 / content::kLargestScale;

// Reports what a decoded picture's size, colours and orientation mean on screen; true when
// nothing needed reporting.
bool checkDecoded(const PictureKind& kind, int number, const LocatedFile& file, QSize size,
                  bool damaged, const std::optional<JpegHeader>& header, GroupFindings& group,
                  Causes& causes, KindResult& result) {
    // Cleared by each finding below while the checks go on, so one picture can be reported for its
    // size, its colours and its orientation together.
    bool clean = !damaged;
    if (damaged)
        group.error(file.shown, std::string("Damaged: ") + kind.whenDamaged);
    // Leaves before the scale is worked out, which divides by the width. Nothing else about such a
    // picture is checked, as it is not drawn.
    if (size.width() * size.height() <= 1) {
        group.error(file.shown, "Only " + sizeText(size) +
                                    " pixel: the program draws nothing for a picture this small.");
        return false;
    }
    const PictureFit fit = fitPicture(size, kind.area);
    // Screen size over picture size: a picture 400 wide that is drawn 800 wide has the scale 2.0,
    // and one 1600 wide drawn at 800 has 0.5. It describes the normal view, before full screen
    // enlarges the area.
    const double scale = double(fit.scaledSize.width()) / size.width();
    const std::string remedy = " vetrina-make writes " + std::string(kind.plural) + " to fit " +
                               targetSize(kind) + ", " + kind.areaName + " in full screen on a " +
                               screenText() + " screen.";
    const std::string areas = kind.thumbnail ? "their album cells" : "the zoom view";
    // The same advice for a finding on several pictures, where "its album cell" has to become
    // "their album cells".
    const std::string remedies = " vetrina-make writes " + std::string(kind.plural) + " to fit " +
                                 targetSize(kind) + ", " + areas + " in full screen on a " +
                                 screenText() + " screen.";
    if (scale > coarseScale) {
        causes.add("coarse", Severity::Warning, number, file.shown,
                   "Only " + sizeText(size) + " pixels: the program enlarges it to " +
                       sizeText(fit.drawn.size()) + " (" + percent(scale) + ") to fill " +
                       kind.areaName + ", without smoothing, so it looks coarse." + remedy,
                   "are so small that the program enlarges them more than 1.5 times to fill " +
                       areas + ", without smoothing, so they look coarse." + remedies);
        clean = false;
    }
    // Widened before the multiplication, so that the product is worked out in 64 bits. The limit
    // itself still passes: 2000 x 1000 is not reported here, 2000 x 1001 is. A thumbnail caught
    // here skips the milder "large" finding below.
    if (kind.thumbnail && std::int64_t(size.width()) * size.height() > largeThumbnailPixels) {
        causes.add("huge", Severity::Warning, number, file.shown,
                   sizeText(size) + " pixels, far more than its " + sizeText(kind.area) +
                       " cell needs: the album decodes the thumbnails of a page in full each "
                       "time the page is shown, so large ones slow it down, and fine detail "
                       "shows false stripes." +
                       remedy,
                   "have millions of pixels, far more than a " + sizeText(kind.area) +
                       " cell needs: they slow each album page down, and fine detail shows "
                       "false stripes." +
                       remedies);
        clean = false;
    } else if (scale < largeScale) {
        // The 0.95 in largeScale leaves some slack. A picture of just the target size has a scale
        // of about 1 / kLargestScale, which is above the limit, so rounding does not get it
        // reported.
        causes.add("large", Severity::Warning, number, file.shown,
                   sizeText(size) + " pixels, more than even full screen on a " + screenText() +
                       " screen shows of " + kind.areaName + " (" + targetSize(kind) +
                       "): reduced that much on screen, fine detail shows false stripes." +
                       remedy,
                   "are larger than even full screen on a " + screenText() + " screen shows " +
                       areas + " (" + targetSize(kind) +
                       "): reduced that much on screen, fine detail shows false stripes." +
                       remedies);
        clean = false;
    }
    // header is empty when the header could not be read even though the picture decoded; the
    // colour findings are then left out.
    if (header && (header->colourSpace == JpegColourSpace::Cmyk ||
                   header->colourSpace == JpegColourSpace::Ycck)) {
        causes.add("cmyk", Severity::Warning, number, file.shown,
                   "Stored in CMYK colours, as for print: the program turns them into screen "
                   "colours with a simple formula, so they may look other than intended. Save it "
                   "in RGB colours, or let vetrina-make write it.",
                   "are stored in CMYK colours, as for print: they may look other than intended. "
                   "Save them in RGB colours, or let vetrina-make write them.");
        clean = false;
    } else if (header && header->colourSpace == JpegColourSpace::Other) {
        // Goes straight to the group and not through causes, so it is reported for each picture,
        // and ahead of the folded findings that checkKind writes at the end.
        group.warning(file.shown, "Stored in an unusual colour space: its colours may look wrong.");
        clean = false;
    }
    // Without a header the picture counts as upright, tag 1, for which orientationOf returns
    // nothing. Inside this block header is therefore set and can be used.
    if (const auto orientation = orientationOf(header ? header->orientation : 1)) {
        const std::string note = std::string(header->orientationInXmp ? "XMP" : "EXIF") +
                                 " orientation " + std::to_string(header->orientation);
        // The key holds the source and the tag, because the text for several names both. Pictures
        // with EXIF 6 and EXIF 8 make two findings, and so do EXIF 6 and XMP 6.
        causes.add("turn " + note, Severity::Warning, number, file.shown,
                   "Carries a camera note (" + note + ") asking to show it " + orientation->asked +
                       ". The program ignores such notes and shows pictures as they are "
                       "stored, so this one appears " +
                       orientation->looks +
                       ". Turn the picture itself and save it without the note: vetrina-make "
                       "does both.",
                   "carry a camera note (" + note + ") asking to show them " + orientation->asked +
                       ". The program ignores such notes, so they appear " + orientation->looks +
                       ". vetrina-make turns them and leaves the note out.");
        clean = false;
    }
    const std::string colours = header ? colourSpaceName(header->colourSpace) : "colour";
    if (clean) {
        group.ok(file.shown, sizeText(size) + " pixels, " + colours + ".", true);
        // Sizes and colours are gathered from pictures without findings alone, so the summary
        // describes the same pictures that it counts.
        result.sizes.insert({size.width(), size.height()});
        result.colours.insert(colours);
    }
    return clean;
}

// Reads one present picture as the program does and reports what it would show.
void checkPicture(const PictureKind& kind, int number, const LocatedFile& file,
                  GroupFindings& group, Causes& causes, KindResult& result) {
    QImage picture;
    // Decoded for its view, as the program decodes it: a file declaring a huge size costs the
    // checker no more than it costs the program.
    JpegViewFit fit{kind.area};
    JpegLoadResult loaded = JpegLoadResult::NotDecoded;
    try {
        // fit carries the view's area in and the picture's full size out. The checks below use
        // fit.fullSize and not the size of picture, which is decoded for the view.
        loaded = loadJpegFile(file.path, picture, jpegPixelLimit, nullptr, &fit);
    } catch (const content::FileOpenError&) {
        // Returns without an entry in result.decoded, so this number is left out when thumbnails
        // and photos are compared.
        group.error(file.shown, openFailure(file.path, content::readCeiling::kPicture) + ": " +
                                    kind.whenOpenFails);
        return;
    }
    // Three outcomes, tried in this order: a header with a size but no known format, neither of
    // the two, and a known format. A known format wins even if a JPEG header can be read as well.
    if (loaded == JpegLoadResult::NotDecoded) {
        const std::string format = refusedPictureFormat(file.path);
        const std::optional<JpegHeader> header = readJpegHeader(file.path);
        if (format.empty() && header && header->width > 0 && header->height > 0) {
            // Half a million is added before the division to round to the nearest megapixel:
            // 1,499,999 pixels give 1 and 1,500,000 give 2. The product is worked out in 64 bits.
            group.error(file.shown,
                        "A JPEG picture that declares " + sizeText({header->width, header->height}) +
                            " pixels (" +
                            std::to_string((std::int64_t(header->width) * header->height + 500'000) /
                                           1'000'000) +
                            " megapixels) and does not decode: too large for the program's "
                            "decoder (or damaged past its header), so " +
                            kind.whenUnreadable);
            return;
        }
        if (format.empty()) {
            group.error(file.shown, std::string("Not a JPEG picture that the program can read "
                                                "(perhaps another kind of picture under a .jpg "
                                                "name): ") +
                                        kind.whenUnreadable);
            return;
        }
        // The format is part of the key, since both texts name it: PNG files and 12-bit JPEGs
        // under .jpg names become separate findings.
        causes.add("format " + format, Severity::Error, number, file.shown,
                   "Holds " + format + ": the program reads only ordinary JPEG, so " +
                       kind.whenUnreadable + " vetrina-make turns any picture into JPEG.",
                   "hold " + format + ": the program reads only ordinary JPEG, so for each " +
                       kind.whenUnreadable + " vetrina-make turns any picture into JPEG.");
        return;
    }
    // Entered before the checks, so a damaged, coarse or turned picture still takes part in the
    // comparison of proportions.
    result.decoded[number] = fit.fullSize;
    if (checkDecoded(kind, number, file, fit.fullSize, loaded == JpegLoadResult::Damaged,
                     readJpegHeader(file.path), group, causes, result))
        ++result.good;
}

// Collects missing pictures into runs of consecutive numbers, one finding each.
class MissingRuns {
public:
    // Keeps references to both arguments, so they must outlive this object.
    MissingRuns(const PictureKind& kind, GroupFindings& group) : kind_(kind), group_(group) {}
    // Reports the run that is still open when the numbers end; without it, pictures missing at the
    // very end would go unreported.
    ~MissingRuns() { flush(); }

    void add(int number, const std::string& shown) {
        // A gap in the numbers closes the run. After 12 and 13, adding 15 first reports the two
        // and then starts a new run at 15.
        if (count_ > 0 && number != last_ + 1)
            flush();
        if (count_ == 0) {
            first_ = number;
            firstShown_ = shown;
        }
        last_ = number;
        lastShown_ = shown;
        ++count_;
    }

    void flush() {
        if (count_ == 1) {
            group_.error(firstShown_, std::string("Missing: ") + kind_.whenMissing + ".");
        } else if (count_ > 1) {
            // The last file is shown without its folder, which the first already names. If the
            // name has no separator, npos + 1 is 0 and the whole of it is shown.
            const std::size_t name = lastShown_.find_last_of(content::kFolderSeparators);
            group_.error(firstShown_ + " to " + lastShown_.substr(name + 1),
                         "Missing, " + std::to_string(count_) + " files: " + kind_.whenMissing +
                             ", for " + photoRange(first_, last_) + ".");
        }
        // Makes another flush do nothing until the next add, so checkKind can call it for every
        // picture it finds and the destructor can call it once more.
        count_ = 0;
    }

private:
    const PictureKind& kind_;
    GroupFindings& group_;
    int first_ = 0;
    int last_ = 0;
    int count_ = 0;
    std::string firstShown_;
    std::string lastShown_;
};

std::string summary(const PictureKind& kind, const KindResult& result, int total) {
    std::string text =
        (result.good == total ? "All " + std::to_string(total)
                              : std::to_string(result.good) + " of the " + std::to_string(total)) +
        " " + kind.plural + " read cleanly";
    constexpr std::size_t namedSizes = 3;
    // Up to three sizes are named, joined by "or" and ordered by width, then height; from four on
    // they are just counted. The caller asks for a summary when at least one picture was good, so
    // there is a size to name.
    if (result.sizes.size() <= namedSizes) {
        std::string sizes;
        for (const auto& [width, height] : result.sizes)
            sizes += (sizes.empty() ? "" : " or ") + sizeText({width, height});
        text += ": " + sizes + " pixels";
    } else {
        text += ", in " + std::to_string(result.sizes.size()) + " different sizes";
    }
    std::string colours;
    for (const std::string& colour : result.colours)
        colours += (colours.empty() ? "" : ", ") + colour;
    if (!colours.empty())
        text += ", " + colours;
    return text + ". Run with --all to list them one by one.";
}

// Reports the files of a kind's folder that the program never reads.
void checkUnread(const std::string& folder, const std::string& directory,
                 const std::set<std::string>& read, int first, int last, GroupFindings& group,
                 std::string_view namePrefix) {
    std::vector<std::string> unread;
    std::error_code error;
    // Uses the forms that fill error instead of throwing. A folder that cannot be opened, or fails
    // on the way, ends the loop, and the names found so far are still reported.
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        std::string extension = it->path().extension().string();
        // The parameter is unsigned char because tolower is undefined for negative values, which a
        // plain char can hold for letters outside ASCII.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        // Paths are compared as text, so directory must be the same string, separator included,
        // that the paths in read were built on.
        if ((extension == ".jpg" || extension == ".jpeg") && !read.contains(it->path().string()))
            unread.push_back(it->path().string().substr(folder.size()));
    }
    // A directory gives its entries in no fixed order; sorting keeps the report the same from run
    // to run. The order is that of the text, so "10" comes before "2".
    std::sort(unread.begin(), unread.end());
    for (const std::string& shown : unread) {
        group.warning(shown, "Never shown: in this folder the program reads only \"" +
                                 content::numberedPictureName(namePrefix, first) + "\" to \"" +
                                 content::numberedPictureName(namePrefix, last) +
                                 "\", with one space before the number and no zeros before it.");
    }
}

KindResult checkKind(const std::string& folder, const content::AlbumModel& album, int lastPhoto,
                     const PictureKind& kind, std::vector<Finding>& findings) {
    GroupFindings group(findings, kind.group);
    KindResult result;
    // What stands before the backslash is the folder's name, and what follows is the start of
    // every picture's name in it.
    const std::size_t separator = kind.prefix.find('\\');
    const std::string_view folderName = kind.prefix.substr(0, separator);
    const std::string_view namePrefix = kind.prefix.substr(separator + 1);
    const LocatedFile directory = locate(folder, folderName);
    const std::string folderShown = directory.shown + content::kFolderSeparators.front();
    // This and the two returns below hand back an empty result, so the comparison of pairs finds
    // nothing for this kind and adds no further findings.
    if (directory.state == FileState::Missing) {
        group.error(folderShown, std::string("The folder of the ") + kind.plural + " is missing, " +
                                     kind.whenFolderMissing);
        return result;
    }
    // One finding for a folder that may not be read, not one "missing" for each picture.
    if (directory.state == FileState::NoPermission ||
        (directory.state == FileState::Folder &&
         ::access(directory.path.c_str(), R_OK | X_OK) != 0 && errno == EACCES)) {
        // Listing a folder takes read permission and opening files in it takes search permission,
        // so lacking either one ends the check here.
        group.error(folderShown, std::string("No permission to read the folder of the ") +
                                     kind.plural + " (look at its permissions), " +
                                     kind.whenFolderMissing);
        return result;
    }
    if (directory.state != FileState::Folder) {
        group.error(directory.shown, std::string("A file where the folder of the ") + kind.plural +
                                         " should be, " + kind.whenFolderMissing);
        return result;
    }
    // A warning and no return: the program finds the folder all the same, so its pictures are
    // still checked.
    if (content::foundUnderOtherCase(folder, folderName)) {
        group.warning(folderShown, "The folder's name should be \"" + std::string(folderName) +
                                       "\", with those capital and small letters. The program "
                                       "finds it anyway by ignoring letter case, as Windows "
                                       "does.");
    }
    const std::string inside = directory.path + content::kFolderSeparators.front();
    // One past the last number: 100 photos from number 1 give 101.
    const int catalogueEnd = album.FirstPhoto + album.PhotoCount;
    // The thumbnails of the last page's cells past the catalogue are looked up too.
    const int lookedUpEnd =
        kind.thumbnail ? album.SlotPhoto(album.PageCount, album.PhotosPerPage) + 1 : catalogueEnd;
    std::set<std::string> read;
    Causes causes;
    {
        // The enclosing block ends this object's life before causes.report, so the last missing
        // run is written ahead of the folded causes.
        MissingRuns missing(kind, group);
        for (int number = album.FirstPhoto; number < lookedUpEnd; ++number) {
            LocatedFile file = locate(inside, content::numberedPictureName(namePrefix, number));
            file.shown = file.path.substr(folder.size());
            // Entered for every number looked up, before the branches that skip one, so
            // checkUnread does not call a file unread that the program does look for.
            read.insert(file.path);
            // Closes the run before anything is reported about this picture. Left to the next add,
            // the missing numbers would be reported after the findings of the pictures that follow
            // them.
            if (file.state != FileState::Missing)
                missing.flush();
            // Past the end of a short album; reported once for the whole album.
            if (number > lastPhoto && number < catalogueEnd)
                continue;
            if (number >= catalogueEnd) {
                // An absent file is the normal case past the catalogue and stays unreported; the
                // cell is then simply empty.
                if (file.state == FileState::Exact || file.state == FileState::OtherCase) {
                    // The cell is counted from the photo number of the page's first cell: if that
                    // is 97, number 101 is in cell 101 - 97 + 1 = 5.
                    group.warning(
                        file.shown,
                        "Photo " + std::to_string(number) +
                            " is not part of the album, yet this thumbnail shows in "
                            "cell " +
                            std::to_string(number - album.SlotPhoto(album.PageCount, 1) + 1) +
                            " of the last album page; a click on it does nothing.");
                }
                continue;
            }
            switch (file.state) {
            case FileState::Missing:
                // Just this state is gathered into runs. The broken states below look the same to
                // the visitor but have different causes, so each file gets its own finding.
                missing.add(number, file.shown);
                break;
            case FileState::BrokenLink:
                group.error(file.shown, std::string("A symbolic link to nothing, or a loop of "
                                                    "links: ") +
                                            kind.whenMissing + ", as for a missing " + kind.noun +
                                            ".");
                break;
            case FileState::NoPermission:
                group.error(file.shown, std::string("No permission to look into its folder: ") +
                                            kind.whenMissing + ", as for a missing " + kind.noun +
                                            ".");
                break;
            case FileState::Folder:
                group.error(file.shown, std::string("A folder, not a picture: ") +
                                            kind.whenMissing + ", as for a missing " + kind.noun +
                                            ".");
                break;
            case FileState::OtherCase:
                group.warning(file.shown,
                              "Its name should be \"" +
                                  content::numberedPictureName(namePrefix, number) +
                                  "\", with those capital and small letters. The program finds "
                                  "it anyway by ignoring letter case, as Windows does.");
                // The program reads the file in spite of its name, so the picture itself is
                // checked like one with the exact name.
                [[fallthrough]];
            case FileState::Exact:
                checkPicture(kind, number, file, group, causes, result);
                break;
            }
        }
    }
    // Must follow the loop, since a cause is worded by how many pictures share it. The loop also
    // added the numbers in rising order, which folding them needs.
    causes.report(kind.plural, group);
    // The last number is passed inclusively, hence the - 1. For thumbnails it takes in the cells
    // past the catalogue.
    checkUnread(folder, inside, read, album.FirstPhoto, lookedUpEnd - 1, group, namePrefix);
    // The total runs to lastPhoto and not to the end of the catalogue, so the empty tail of a
    // short album does not spoil an "All".
    if (result.good > 0)
        group.ok(folderShown, summary(kind, result, lastPhoto - album.FirstPhoto + 1));
    return result;
}

// Whether two pictures show the same proportions, give or take a pixel of rounding.
bool sameProportions(QSize a, QSize b) {
    // The height that a would have with the proportions of b. For 160 x 107 against 1600 x 1067 it
    // is 106.7, within a pixel of 107; for 160 x 120 it misses by 13.3. The tolerance counts in
    // pixels of a, so the thumbnail goes first, and b must have no zero side.
    const double heightOfA = double(a.width()) * b.height() / b.width();
    const double widthOfA = double(a.height()) * b.width() / b.height();
    // One matching side is enough, because rounding the short side shifts the long one by more.
    // 300 x 20 against 3000 x 204 gives a height of 20.4, which fits, but a width of 294.1, which
    // does not.
    return std::abs(heightOfA - a.height()) <= 1.0 || std::abs(widthOfA - a.width()) <= 1.0;
}

// What the visitor meets past the last photo of an album that ends early.
void reportShortAlbum(const content::AlbumModel& album, int lastPhoto,
                      std::vector<Finding>& findings) {
    const int catalogueLast = album.FirstPhoto + album.PhotoCount - 1;
    // An album that reaches the end of its catalogue gets no finding. So does an empty one, for
    // which lastPhotoOfAlbum returns the catalogue's last number.
    if (lastPhoto >= catalogueLast)
        return;
    // True when a single number is left over, which needs the singular wording.
    const bool one = lastPhoto + 1 == catalogueLast;
    const std::string last = std::to_string(lastPhoto);
    const std::string range = photoRange(lastPhoto + 1, catalogueLast);
    GroupFindings group(findings, "Album");
    // photoRange starts with a small "p"; the first letter is replaced by a capital for the head
    // of the finding.
    group.warning(
        "P" + range.substr(1),
        "The album ends after photo " + last + ": " + range +
            (one ? " has neither thumbnail nor photo, so its cell stays"
                 : " have neither thumbnails nor photos, so their cells stay") +
            " empty, and the album keeps all its " + std::to_string(album.PageCount) +
            " pages. A click on an empty cell still opens the zoom view, which keeps showing "
            "the photo and the description shown before (an empty view if no photo has been "
            "opened yet). At photo " +
            last + " the zoom view still offers its next arrow, and each step on up to photo " +
            std::to_string(catalogueLast) + " keeps showing photo " + last +
            " and its description. Write \"photos: " +
            std::to_string(lastPhoto - album.FirstPhoto + 1) + "\" into Album.txt to end the "
            "album at photo " + last + " (vetrina-make does).");
}

} // namespace

int lastPhotoOfAlbum(const std::string& folder, const content::AlbumModel& album) {
    const int catalogueLast = album.FirstPhoto + album.PhotoCount - 1;
    // Any other state counts as present, so a broken link, a folder or a file without permission
    // keeps its number in the album and is reported by checkKind.
    const auto missing = [&](std::string_view prefix, int number) {
        return locate(folder, content::numberedPictureName(prefix, number)).state ==
               FileState::Missing;
    };
    int last = catalogueLast;
    // Walks back from the end and stops at the first number that has either picture. With 100
    // numbers, thumbnails up to 90 and a photo 92, the album ends at 92. Gaps further in do not
    // shorten it and are reported as missing.
    while (last >= album.FirstPhoto && missing(content::kThumbnailPrefix, last) &&
           missing(content::kPhotoPrefix, last))
        --last;
    // An album with no photo at all is not short but empty: each missing picture is an error.
    return last < album.FirstPhoto ? catalogueLast : last;
}

// lastPhoto is meant to come from lastPhotoOfAlbum: numbers after it are skipped by checkKind on
// the ground that they have neither picture.
void checkPictures(const std::string& folder, const content::AlbumModel& album, int lastPhoto,
                   std::vector<Finding>& findings) {
    reportShortAlbum(album, lastPhoto, findings);
    const KindResult thumbnailResult = checkKind(folder, album, lastPhoto, thumbnails, findings);
    const KindResult photoResult = checkKind(folder, album, lastPhoto, photos, findings);
    GroupFindings group(findings, "Thumbnails against photos");
    // Runs after both kinds, as it needs both maps of sizes. The map is ordered, so the warnings
    // come by photo number.
    for (const auto& [number, thumbnail] : thumbnailResult.decoded) {
        const auto photo = photoResult.decoded.find(number);
        // A number is compared when both of its pictures decoded; otherwise checkKind has dealt
        // with it. The tests for empty sizes keep zero out of the divisions in sameProportions and
        // proportions.
        if (photo == photoResult.decoded.end() || thumbnail.isEmpty() || photo->second.isEmpty())
            continue;
        if (sameProportions(thumbnail, photo->second))
            continue;
        group.warning("Photo " + std::to_string(number),
                      "Its thumbnail (" + sizeText(thumbnail) + ", " + proportions(thumbnail) +
                          ") and its photo (" + sizeText(photo->second) + ", " +
                          proportions(photo->second) +
                          ") have different proportions: the thumbnail may show another crop "
                          "of the photo, or another picture.");
    }
}

} // namespace check
