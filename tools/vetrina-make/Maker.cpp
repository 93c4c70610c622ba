#include "tools/vetrina-make/Maker.h"

#include "content/AlbumFile.h"
#include "content/Catalogue.h"
#include "content/CompanyTexts.h"
#include "content/ContentFolder.h"
#include "content/LargeBackground.h"
#include "platform/Files.h"
#include "platform/Processors.h"
#include "tools/vetrina-make/Captions.h"
#include "tools/vetrina-make/CompanyMarks.h"
#include "tools/vetrina-make/Pictures.h"

#include <QImage>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sndfile.h>
#include <thread>

namespace make {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for a negative char, such as a
    // byte of a UTF-8 letter can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string trimmed(std::string_view text) {
    // The carriage return counts as space, so lines cut at the line feed of a CR LF file lose it
    // as well.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

struct Photo {
    std::string name; // file name in the source folder
    fs::path path;
    std::string caption;      // UTF-8
    std::string captionPlace; // where the caption came from, for messages
    int captionLine = 0;
    QSize size{}; // as shown, once the picture's headers are read
};

struct Source {
    std::vector<Photo> photos;
    std::optional<fs::path> background, logo, music, click, hover, captions, texts;
    std::map<std::string, fs::path> captionFiles; // by the photo's stem, in small letters
    std::vector<std::string> skipped;
    std::vector<std::string> unreachable; // entries that are not files: loops, dangling links
    std::vector<std::string> doubled;     // a second sound for a role: which one is used
    std::string descriptions; // the descriptions file's bytes, once the photos are known
    bool utf8 = false;        // and whether they are UTF-8 rather than Windows-1252
};

// Why an entry of the source folder is not a file the tool can take, in words; empty when it is
// an ordinary file (links followed) or a folder, which the tool passes over.
std::string unreachableEntry(const fs::directory_entry& entry) {
    std::error_code error;
    const fs::file_status own = entry.symlink_status(error);
    const fs::file_status target = entry.status(error);
    if (target.type() == fs::file_type::regular || target.type() == fs::file_type::directory)
        return {};
    const std::string name = entry.path().filename().string();
    if (own.type() == fs::file_type::symlink) {
        if (error == std::errc::too_many_symbolic_link_levels)
            return name + " is a loop of symbolic links: it leads to no file.";
        if (target.type() == fs::file_type::not_found)
            return name + " is a symbolic link to nothing (its target " +
                   fs::read_symlink(entry.path(), error).string() + " is not there).";
    }
    if (error && error != std::errc::no_such_file_or_directory)
        return name + " cannot be looked at: " + error.message() + ".";
    if (target.type() == fs::file_type::not_found)
        return {};
    return name + " is not an ordinary file (a device, a pipe or a socket).";
}

// Which file of each role (a sound, the background) is used: the first in name order; the others
// are named.
void oneFileEach(std::optional<fs::path>& role, const fs::path& path, const char* what,
                 std::vector<std::string>& doubled) {
    if (!role) {
        role = path;
        return;
    }
    doubled.push_back(path.filename().string() + " is not used: " + role->filename().string() +
                      " is the " + what + " (one sound for each; remove the other to choose).");
}

Source scan(const fs::path& folder, std::error_code& failure) {
    std::vector<fs::directory_entry> entries;
    Source source;
    fs::directory_iterator it(folder, failure);
    for (; !failure && it != fs::directory_iterator(); it.increment(failure)) {
        const fs::directory_entry& entry = *it;
        std::error_code error;
        if (entry.is_regular_file(error))
            entries.push_back(entry);
        else if (std::string why = unreachableEntry(entry); !why.empty())
            source.unreachable.push_back(std::move(why));
    }
    if (failure)
        return source;
    std::sort(source.unreachable.begin(), source.unreachable.end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return namesInOrder(a.path().filename().string(), b.path().filename().string());
    });
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::string stem = lower(entry.path().stem().string());
        const std::string extension = lower(entry.path().extension().string());
        const bool picture = isPictureName(name);
        if (picture && stem == "background")
            oneFileEach(source.background, entry.path(), "background", source.doubled);
        else if (picture && stem == "logo")
            oneFileEach(source.logo, entry.path(), "logo", source.doubled);
        else if (picture)
            source.photos.push_back(Photo{name, entry.path(), {}, {}, 0});
        else if (lower(name) == "captions.txt")
            source.captions = entry.path();
        else if (lower(name) == lower(std::string(content::kCompanyTextsFile)))
            source.texts = entry.path();
        else if (extension == ".txt")
            source.captionFiles[stem] = entry.path();
        else if (stem == "music")
            oneFileEach(source.music, entry.path(), "music", source.doubled);
        else if (stem == "click")
            oneFileEach(source.click, entry.path(), "click cue", source.doubled);
        else if (stem == "hover")
            oneFileEach(source.hover, entry.path(), "hover cue", source.doubled);
        else
            source.skipped.push_back(name);
    }
    return source;
}

// Tells of the photos the captions file leaves out; a long list is folded, the first few names
// tell the cause.
void warnUnlisted(const std::vector<Photo>& unlisted, MakeResult& result) {
    std::string names;
    for (std::size_t i = 0; i < std::min<std::size_t>(unlisted.size(), 4); ++i)
        names += (i == 0 ? "" : ", ") + unlisted[i].name;
    if (unlisted.size() > 4)
        names += " and " + std::to_string(unlisted.size() - 4) + " more";
    result.warnings.push_back("captions.txt does not list " + names +
                              ": they come after the listed photos, in name order.");
}

// Orders the photos by the captions file and gives them its captions.
void readCaptionsFile(Source& source, MakeResult& result) {
    const std::string text = readAll(*source.captions);
    std::vector<Photo> ordered;
    std::string_view rest = text;
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    for (int number = 1; !rest.empty(); ++number) {
        const std::size_t end = rest.find('\n');
        const std::string line = trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line.starts_with('#'))
            continue;
        const std::size_t colon = line.find(':');
        const std::string where = "captions.txt line " + std::to_string(number);
        if (colon == std::string::npos) {
            result.errors.push_back(where + ": no photo name before a \":\". Write "
                                            "\"PHOTO FILE NAME: caption\".");
            continue;
        }
        const std::string name = trimmed(line.substr(0, colon));
        // The name as written, or in other letter case, or without its extension.
        const auto found =
            std::find_if(source.photos.begin(), source.photos.end(), [&](const Photo& p) {
                return p.name == name || lower(p.name) == lower(name) ||
                       lower(fs::path(p.name).stem().string()) == lower(name);
            });
        if (found == source.photos.end()) {
            const bool listed = std::any_of(ordered.begin(), ordered.end(), [&](const Photo& p) {
                return lower(p.name) == lower(name) ||
                       lower(fs::path(p.name).stem().string()) == lower(name);
            });
            if (listed)
                result.errors.push_back(where + ": \"" + name + "\" is listed twice.");
            else
                result.warnings.push_back(where + ": no photo \"" + name +
                                          "\" in the folder: the line is not used.");
            continue;
        }
        found->caption = trimmed(line.substr(colon + 1));
        found->captionPlace = where;
        found->captionLine = number;
        ordered.push_back(std::move(*found));
        source.photos.erase(found);
    }
    if (!source.photos.empty())
        warnUnlisted(source.photos, result);
    for (Photo& photo : source.photos)
        ordered.push_back(std::move(photo));
    source.photos = std::move(ordered);
}

void readCaptionFiles(Source& source, MakeResult& result) {
    for (Photo& photo : source.photos) {
        // Keys and lookup both use the stem in small letters, so "Mare.JPG" finds "mare.txt"; two
        // photos with the same stem share one file.
        const auto file = source.captionFiles.find(lower(fs::path(photo.name).stem().string()));
        if (file == source.captionFiles.end())
            continue;
        // A place set by readCaptionsFile wins, even where that line left the caption empty.
        if (!photo.captionPlace.empty()) {
            result.warnings.push_back(file->second.filename().string() +
                                      " is not used: " + photo.captionPlace +
                                      " gives the caption of " + photo.name + ".");
            continue;
        }
        // Lines of a caption file make one line of the album.
        std::string caption;
        const std::string bytes = readAll(file->second);
        std::string_view text = bytes;
        if (text.starts_with("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::string part = trimmed(text.substr(0, end));
            // Blank lines add nothing: "Il mare", an empty line and "di sera" become "Il mare di
            // sera".
            if (!part.empty())
                caption += (caption.empty() ? "" : " ") + part;
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        }
        photo.caption = caption;
        photo.captionPlace = file->second.filename().string();
        photo.captionLine = 1;
    }
}

// The descriptions file's bytes, one CR LF line for each of the album's photos: in Windows-1252
// when every caption has a form in it (or is made to have one), otherwise in UTF-8.
struct DescriptionsFile {
    std::string bytes;
    bool utf8 = false;
};

DescriptionsFile descriptions(const std::vector<Photo>& photos, bool replace, MakeResult& result) {
    DescriptionsFile file;
    std::vector<std::string> uncaptioned;
    std::vector<std::string> windows1252;
    std::string utf8;
    for (const Photo& photo : photos) {
        if (photo.captionPlace.empty())
            uncaptioned.push_back(photo.name);
        const Windows1252Caption caption = toWindows1252(photo.caption, replace);
        const std::string where = "The caption of " + photo.name + " (" + photo.captionPlace +
                                  ", character " + std::to_string(caption.column) + ")";
        if (caption.notUtf8) {
            result.errors.push_back(where + " is not UTF-8 text: save the file as UTF-8.");
        } else if (caption.unmappable && replace) {
            // Every such character of the caption at once, not one per run.
            std::string held;
            const auto all = unmappableCharacters(photo.caption, replace);
            for (std::size_t i = 0; i < all.size(); ++i)
                held += (i == 0 ? "" : ", ") + describeCharacter(all[i].second) +
                        (i == 0 ? "" : " (character " + std::to_string(all[i].first) + ")");
            if (held.empty())
                held = describeCharacter(*caption.unmappable);
            result.errors.push_back(
                where + " holds " + held +
                (all.size() > 1 ? ", which have no Windows-1252 form and no usual stand-in: "
                                  "write them otherwise"
                                : ", which has no Windows-1252 form and no usual stand-in: "
                                  "write it otherwise") +
                ", or leave out --replace-characters to write the descriptions in UTF-8.");
        } else if (caption.unmappable) {
            file.utf8 = true;
        }
        windows1252.push_back(caption.bytes);
        utf8 += toUtf8Caption(photo.caption) + "\r\n";
    }
    if (file.utf8) {
        file.bytes = std::move(utf8);
    } else {
        for (const std::string& line : windows1252)
            file.bytes += line + "\r\n";
    }
    if (!uncaptioned.empty())
        result.warnings.push_back(
            std::to_string(uncaptioned.size()) +
            " photos have no caption, their description stays empty: " + uncaptioned.front() +
            (uncaptioned.size() > 1 ? " and more." : "."));
    return file;
}

// The album file, when the album differs from the built-in one; empty when it does not.
std::string albumFile(int photos, bool utf8) {
    std::string text;
    if (photos != content::kPhotoCount)
        text += std::string(content::kPhotosKey) + ": " + std::to_string(photos) + "\n";
    if (utf8)
        text += std::string(content::kDescriptionsKey) + ": utf-8\n";
    if (text.empty())
        return text;
    return "# Written by vetrina-make: the album's size and the descriptions' encoding.\n" + text;
}

// A sound that libsndfile reads, written in the format given; an error text, empty on success.
std::string convertSound(const fs::path& from, const fs::path& to, int format) {
    SF_INFO in{};
    SNDFILE* reader = sf_open(from.c_str(), SFM_READ, &in);
    if (reader == nullptr)
        return from.filename().string() +
               " is not a sound this tool reads: " + sf_strerror(nullptr);
    // Rate and channel count carry over, nothing is resampled. A rate or channel count that the
    // target format does not take can make sf_open fail, which is why the message below names
    // both.
    SF_INFO out{};
    out.samplerate = in.samplerate;
    out.channels = in.channels;
    out.format = format;
    SNDFILE* writer = sf_open(to.c_str(), SFM_WRITE, &out);
    if (writer == nullptr) {
        const std::string why = sf_strerror(nullptr);
        sf_close(reader);
        return "cannot write " + from.filename().string() + " as " + to.filename().string() + " (" +
               std::to_string(in.samplerate) + " Hz, " + std::to_string(in.channels) +
               " channels): " + why;
    }
    // The type mask keeps the container part of the format, so this holds for the MP3 cue and not
    // for the WAV files. The settings must be in place before the first frame is written.
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        // Constant bit rate, as the demo's cue: the plainest stream for any player.
        int mode = SF_BITRATE_MODE_CONSTANT;
        double level = 0.5;
        sf_command(writer, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        sf_command(writer, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    std::vector<short> buffer(std::size_t(4096) * std::size_t(in.channels));
    std::string error;
    for (;;) {
        const sf_count_t frames = sf_readf_short(reader, buffer.data(), 4096);
        if (frames <= 0)
            break;
        // Both calls count frames, not samples; a smaller count than asked means a failed write,
        // such as on a full disk.
        if (sf_writef_short(writer, buffer.data(), frames) != frames) {
            error = "cannot write " + to.filename().string() + ": " + sf_strerror(writer);
            break;
        }
    }
    sf_close(reader);
    // Closing writes what the library still holds, so it can fail too; an earlier error is the
    // more telling one and is kept.
    if (sf_close(writer) != 0 && error.empty())
        error = "cannot write " + to.filename().string();
    return error;
}

// "width x height", as the messages give a size.
std::string sizeText(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

// Where the numbered picture of the album's photo at index lies in folder.
std::string numbered(const fs::path& folder, std::string_view prefix, int index) {
    return (folder / content::withSlashes(
                         content::numberedPictureName(prefix, content::kFirstPhoto + index)))
        .string();
}

bool isInside(const fs::path& inner, const fs::path& outer) {
    // Compares whole path components, so /a/bc does not count as inside /a/b, while a folder
    // counts as inside itself. Both paths must be canonical first, or ".." and links would mislead
    // the comparison.
    const auto mismatch = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return mismatch.first == outer.end();
}

fs::path canonicalOf(const fs::path& path) {
    std::error_code error;
    // Weakly, because the output folder need not exist yet. On failure the path comes back empty,
    // and the first checks of makePresentation refuse it.
    return fs::weakly_canonical(fs::absolute(path), error);
}

} // namespace

// Compares digit runs by value and the rest byte by byte, so "Foto 9.jpg" comes before "Foto
// 10.jpg".
bool namesInOrder(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t endA = i, endB = j;
            while (endA < a.size() && digit(a[endA]))
                ++endA;
            while (endB < b.size() && digit(b[endB]))
                ++endB;
            std::string_view numberA = std::string_view(a).substr(i, endA - i);
            std::string_view numberB = std::string_view(b).substr(j, endB - j);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare as text; nothing is converted, so a long run of digits cannot overflow. The
            // test for a size above 1 keeps one digit of "000".
            while (numberA.size() > 1 && numberA.front() == '0')
                numberA.remove_prefix(1);
            while (numberB.size() > 1 && numberB.front() == '0')
                numberB.remove_prefix(1);
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size();
            if (numberA != numberB)
                return numberA < numberB;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // At least one name has ended: the one with less left comes first. Names that differ only in
    // leading zeros, such as "007" and "7", reach the plain comparison, which gives them a fixed
    // order.
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i < b.size() - j;
    return a < b;
}

namespace {

// The folders of a run, once they are known to be usable.
struct Places {
    fs::path source;   // the user's material
    fs::path finished; // the presentation folder asked for
    fs::path output;   // where it is made, beside the finished, until it is complete
    fs::path program;  // the vetrina executable to copy
    fs::path demo;     // the program folder, whose demo content stands in for what is missing
};

// Whether the output folder is one this tool may fill: new, empty or made by it before.
bool outputIsFree(const fs::path& finished) {
    std::error_code error;
    if (!fs::exists(finished, error))
        return true;
    const bool presentation =
        fs::exists(finished / std::string(content::kDescriptionsFile), error) ||
        fs::exists(finished / "vetrina", error);
    return fs::is_directory(finished, error) && (fs::is_empty(finished, error) || presentation);
}

// Checks the source, the output and the program; nothing, with the error, when one is unusable.
std::optional<Places> checkPlaces(const MakeOptions& options, MakeResult& result) {
    std::error_code error;
    Places places;
    places.source = canonicalOf(options.source);
    places.finished = canonicalOf(options.output);
    places.output =
        places.finished.parent_path() / (places.finished.filename().string() + ".partial");
    places.demo = fs::path(options.programFolder);
    places.program = places.demo / "vetrina";
    if (places.finished.filename().empty() || places.finished == places.finished.root_path())
        result.errors.push_back(options.output + " cannot be the output folder.");
    else if (!fs::is_directory(places.source, error))
        result.errors.push_back(options.source + " is not a folder.");
    else if (isInside(places.finished, places.source) || isInside(places.source, places.finished))
        result.errors.push_back("The output folder must lie outside the source folder, and the "
                                "source outside it: the source is never written to.");
    else if (!outputIsFree(places.finished))
        result.errors.push_back(options.output +
                                " holds other files: give a new or empty folder, or one "
                                "that vetrina-make made before.");
    else if (!fs::is_regular_file(places.program, error))
        result.errors.push_back("The program vetrina is not beside vetrina-make in " +
                                options.programFolder + ".");
    if (!result.errors.empty())
        return std::nullopt;
    return places;
}

// Keeps the photos an album can hold: more are an error unless the built-in album's first are
// asked for; false then.
bool fitToAlbum(Source& source, const MakeOptions& options, MakeResult& result) {
    const std::string held = std::to_string(content::kPhotoCount);
    const std::string count = std::to_string(source.photos.size());
    if (options.firstPhotosOnly && source.photos.size() > std::size_t(content::kPhotoCount)) {
        result.warnings.push_back(count + " photos: only the first " + held + " are taken, up to " +
                                  source.photos[content::kPhotoCount - 1].name + ".");
        source.photos.resize(content::kPhotoCount);
    } else if (source.photos.size() > std::size_t(content::kMostPhotos)) {
        result.errors.push_back(count + " photos: the album holds " +
                                std::to_string(content::kMostPhotos) +
                                " at most. Leave some out, or run with --first-50 to take the "
                                "first " +
                                held + ".");
        return false;
    }
    return true;
}

// The problems of the company texts file, as warnings: the program skips such lines.
void checkCompanyTexts(const Source& source, MakeResult& result) {
    if (!source.texts)
        return;
    const content::CompanyTexts texts = content::parseCompanyTexts(readAll(*source.texts));
    for (const auto& problem : texts.problems)
        result.warnings.push_back(source.texts->filename().string() + " line " +
                                  std::to_string(problem.line) + " " + problem.what + ".");
}

// Every picture's headers read before anything is written, so that one run names every picture
// that cannot be made.
void probePictures(Source& source, MakeResult& result) {
    for (Photo& photo : source.photos) {
        std::string why;
        photo.size = probePicture(photo.path.string(), why);
        if (photo.size.isEmpty())
            result.errors.push_back(photo.name + " cannot be read: " + why + ".");
    }
    if (source.background) {
        std::string why;
        if (probePicture(source.background->string(), why).isEmpty())
            result.errors.push_back(source.background->filename().string() +
                                    " cannot be read: " + why + ".");
    }
}

// What the source folder holds, its photos in the album's order with their captions; nothing
// when it holds no photos. Errors and warnings go to result.
std::optional<Source> scanSource(const MakeOptions& options, const fs::path& folder,
                                 MakeResult& result) {
    std::error_code failure;
    Source source = scan(folder, failure);
    if (failure) {
        result.errors.push_back("The source folder " + options.source +
                                " cannot be read: " + failure.message() + ".");
        return std::nullopt;
    }
    for (const std::string& why : source.unreachable)
        result.errors.push_back(why);
    for (const std::string& why : source.doubled)
        result.warnings.push_back(why);
    for (const std::string& name : source.skipped)
        result.warnings.push_back(name + " is not used: neither a picture nor a sound name this "
                                         "tool knows.");
    if (source.photos.empty()) {
        result.errors.push_back("No photos in " + options.source +
                                ": JPEG, PNG, TIFF, WebP or HEIC files.");
        return std::nullopt;
    }
    if (source.captions)
        readCaptionsFile(source, result);
    readCaptionFiles(source, result);
    if (!fitToAlbum(source, options, result))
        return source;
    DescriptionsFile file = descriptions(source.photos, options.replaceCharacters, result);
    source.descriptions = std::move(file.bytes);
    source.utf8 = file.utf8;
    checkCompanyTexts(source, result);
    probePictures(source, result);
    return source;
}

// The words for a write that found no room.
std::string diskFull(const fs::path& path) {
    return "The disk is full: " + path.string() +
           " cannot be written. Make room there, or give an output folder on another disk.";
}

// A file copied into the output; a failure goes to the errors, a full disk as such.
void copyInto(const fs::path& from, const fs::path& to, MakeResult& result) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error == std::errc::no_space_on_device)
        result.errors.push_back(diskFull(to));
    else if (error)
        result.errors.push_back("cannot copy " + from.string() + " to " + to.string() + ": " +
                                error.message() + ".");
}

// A fresh output folder with the content's folders in it.
void prepareOutput(const fs::path& output) {
    std::error_code error;
    fs::remove_all(output, error);
    for (const std::string_view file :
         {content::kPhotoPrefix, content::kThumbnailPrefix, content::kBackgroundPicture,
          content::kBackgroundMusic, content::kHoverSound, content::kClickSound})
        fs::create_directories(output / std::string(content::folderName(file)), error);
}

// A JPEG file written, a full disk said as such; an error text, empty on success.
std::string writtenJpeg(const std::string& path, const QImage& picture) {
    errno = 0;
    const std::string why = content::writeJpeg(path, rowsOf(picture), kJpegSettings);
    if (!why.empty() && errno == ENOSPC)
        return diskFull(path);
    return why;
}

// The album's photo at index and its thumbnail, written into output; an error text, empty on
// success. small tells whether the photo fills less than the zoom view.
std::string makePhoto(const Photo& photo, int index, const fs::path& output, bool& small) {
    std::string why;
    const QSize photoSize = madeSize(photo.size, kPhotoBox, content::kZoomView);
    const QImage picture = readPicture(photo.path.string(), photoSize, Reach::Cover, why);
    if (picture.isNull())
        return photo.name + " cannot be read: " + why + ".";
    const QImage large = coverAndCut(picture, photoSize);
    small = large.width() < content::kZoomView.width && large.height() < content::kZoomView.height;
    const QImage thumbnail =
        coverAndCut(large, madeSize(large.size(), kThumbnailBox, content::kThumbnailView));
    why = writtenJpeg(numbered(output, content::kPhotoPrefix, index), large);
    if (why.empty())
        why = writtenJpeg(numbered(output, content::kThumbnailPrefix, index), thumbnail);
    return why;
}

// Every photo and its thumbnail, made on as many threads as there are cores to use.
void makePhotos(const std::vector<Photo>& photos, const fs::path& output, const Progress& progress,
                MakeResult& result) {
    std::mutex lock;
    std::atomic<int> next{0};
    int done = 0;
    const int total = int(photos.size());
    std::vector<std::string> photoErrors(photos.size());
    std::atomic<int> smallCount{0};
    const auto work = [&] {
        for (int i = next++; i < total; i = next++) {
            bool small = false;
            photoErrors[std::size_t(i)] = makePhoto(photos[std::size_t(i)], i, output, small);
            if (small)
                ++smallCount;
            const std::lock_guard<std::mutex> guard(lock);
            ++done;
            if (progress)
                progress(done, total);
        }
    };
    const unsigned cores = usableProcessorCount();
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < std::min<unsigned>(cores, unsigned(total)); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& why : photoErrors)
        if (!why.empty())
            result.errors.push_back(why);
    if (smallCount > 0)
        result.warnings.push_back(std::to_string(smallCount) +
                                  " photos are smaller than the zoom view's " +
                                  std::to_string(content::kZoomView.width) + " x " +
                                  std::to_string(content::kZoomView.height) +
                                  ": the program enlarges them, and they look coarse.");
}

// The name the made background carries: the option's, else the company texts' own.
QString companyName(const Source& source, const MakeOptions& options) {
    if (options.noCompanyName)
        return {};
    if (!options.companyName.empty())
        return QString::fromStdString(options.companyName);
    if (!source.texts)
        return {};
    const content::CompanyTexts texts = content::parseCompanyTexts(readAll(*source.texts));
    return texts.companyName ? QString::fromStdString(*texts.companyName) : QString();
}

// The company's symbol in the company button, at its size and at twice it.
void makeLogo(const Source& source, const Places& places, MakeResult& result) {
    if (!source.logo)
        return;
    std::string why;
    const QImage logo = readLogo(source.logo->string(), why);
    if (logo.isNull()) {
        result.errors.push_back(source.logo->filename().string() + " cannot be read: " + why + ".");
        return;
    }
    const int side = content::kButtonBox.width;
    for (const auto& [name, size] : {std::pair{content::kCompanyLogo, side},
                                     std::pair{content::kCompanyLogoDoubled, 2 * side}}) {
        const fs::path target = places.output / content::withSlashes(name);
        if (!companyButton(logo, size).save(QString::fromStdString(target.string()), "PNG"))
            result.errors.push_back("cannot write " + target.string() + ".");
    }
}

// The background from the source's picture, covering the window, with the company's name; the
// demo's without one.
void makeBackground(const Source& source, const MakeOptions& options, const Places& places,
                    MakeResult& result) {
    const fs::path background = places.output / content::withSlashes(content::kBackgroundPicture);
    if (!source.background) {
        result.warnings.push_back("No background picture (background.jpg or another picture "
                                  "named background): the demo's background is used.");
        copyInto(content::contentPath(places.demo.string() + "/", content::kBackgroundPicture),
                 background, result);
        return;
    }
    std::string why;
    const content::DesignPlace place =
        content::designPlaceIn(kLargeBackgroundSize.width(), kLargeBackgroundSize.height());
    const QImage picture =
        readPicture(source.background->string(),
                    {int(std::ceil(place.width)), int(std::ceil(place.height))}, Reach::Cover, why);
    if (picture.isNull()) {
        result.errors.push_back(source.background->filename().string() + " cannot be read: " + why +
                                ".");
        return;
    }
    if (picture.width() < kBackgroundSize.width() || picture.height() < kBackgroundSize.height())
        result.warnings.push_back(
            source.background->filename().string() + " is " + std::to_string(picture.width()) +
            " x " + std::to_string(picture.height()) + ", smaller than the window's " +
            sizeText(kBackgroundSize) + ": it is enlarged and looks blurred.");
    QImage made = coverAndCut(picture, kBackgroundSize);
    const QString name = companyName(source, options);
    paintCompanyName(made, name);
    errno = 0;
    why = writeBitmap(made, background.string());
    if (!why.empty()) {
        result.errors.push_back(errno == ENOSPC ? diskFull(background) : why);
        return;
    }
    // The larger variant, for a scaled window: the design's place at the largest screen's
    // scale, the picture continuing around it to that screen's edges.
    const QRectF designPlace(place.left, place.top, place.width, place.height);
    QImage large = coverAround(picture, kBackgroundSize, kLargeBackgroundSize, designPlace);
    paintCompanyName(large, name, designPlace);
    why = writtenJpeg(
        (places.output / content::withSlashes(content::kLargeBackgroundPicture)).string(), large);
    if (!why.empty())
        result.errors.push_back(why);
}

void writeDescriptions(const fs::path& path, const std::string& bytes, MakeResult& result) {
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    if (!file)
        result.errors.push_back(errno == ENOSPC ? diskFull(path)
                                                : "cannot write " + path.string() + ": " +
                                                      std::strerror(errno) + ".");
}

// The music and the two cues, each converted from the source's sound or the demo's.
void makeSounds(const Source& source, const Places& places, MakeResult& result) {
    struct SoundJob {
        const std::optional<fs::path>& given;
        std::string_view target;
        int format;
        const char* what;
    };
    const SoundJob sounds[] = {
        {source.music, content::kBackgroundMusic, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "music"},
        {source.hover, content::kHoverSound, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "hover"},
        {source.click, content::kClickSound, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "click"},
    };
    for (const SoundJob& sound : sounds) {
        const fs::path target = places.output / content::withSlashes(sound.target);
        if (sound.given) {
            errno = 0;
            if (const std::string why = convertSound(*sound.given, target, sound.format);
                !why.empty())
                result.errors.push_back(errno == ENOSPC ? diskFull(target) : why);
            continue;
        }
        if (std::string_view(sound.what) == "music")
            result.warnings.push_back("No music (music.mp3, music.wav or any sound named "
                                      "music): the demo's music is used.");
        copyInto(content::contentPath(places.demo.string() + "/", sound.target), target, result);
    }
}

// The company texts as the source gives them, and the program itself.
void copyTextsAndProgram(const Source& source, const Places& places, MakeResult& result) {
    std::error_code error;
    const fs::path textsTarget = places.output / std::string(content::kCompanyTextsFile);
    if (source.texts) {
        copyInto(*source.texts, textsTarget, result);
    } else {
        fs::remove(textsTarget, error);
        result.warnings.push_back(std::string("No ") + std::string(content::kCompanyTextsFile) +
                                  ": the company and contacts panels show the demo company's "
                                  "texts.");
    }
    copyInto(places.program, places.output / "vetrina", result);
}

fs::path formerOf(const fs::path& finished) {
    return finished.parent_path() / (finished.filename().string() + ".former");
}

// A run stopped between the two names of install() leaves the former output aside and none in
// its place: it goes back before anything else.
void restoreFormer(const fs::path& finished) {
    std::error_code error;
    const fs::path former = formerOf(finished);
    if (!fs::exists(fs::symlink_status(finished, error)) &&
        fs::is_directory(fs::symlink_status(former, error)))
        fs::rename(former, finished, error);
}

// The complete output folder takes the finished one's place, in one exchange of names where the
// file system has one; else by two renames, the former set aside first. An error text, empty on
// success; the finished folder stays as it was on failure.
std::string install(const Places& places) {
    std::error_code error;
    const std::string failed =
        "cannot put " + places.output.string() + " in place of " + places.finished.string() + ": ";
    if (!fs::exists(fs::symlink_status(places.finished, error))) {
        fs::rename(places.output, places.finished, error);
        return error ? failed + error.message() : std::string();
    }
    if (platform::exchangeNames(places.output.string(), places.finished.string())) {
        fs::remove_all(places.output, error);
        return {};
    }
    const fs::path former = formerOf(places.finished);
    fs::remove_all(former, error);
    fs::rename(places.finished, former, error);
    if (error)
        return failed + error.message();
    fs::rename(places.output, places.finished, error);
    if (error) {
        std::error_code ignored;
        fs::rename(former, places.finished, ignored);
        return failed + error.message();
    }
    fs::remove_all(former, error);
    return {};
}

// The summary of what was made.
void summarise(const Source& source, MakeResult& result) {
    const int total = int(source.photos.size());
    const std::string firstName =
        content::numberedPictureName(content::kPhotoPrefix, content::kFirstPhoto);
    const std::string lastName =
        content::numberedPictureName(content::kPhotoPrefix, content::kFirstPhoto + total - 1);
    result.done.push_back(std::to_string(total) + " photos, as " + content::withSlashes(firstName) +
                          " to " + std::string(content::fileName(lastName)) + " (up to " +
                          sizeText(kPhotoBox) + ") and their thumbnails in " +
                          std::string(content::folderName(content::kThumbnailPrefix)) +
                          "/ (up to " + sizeText(kThumbnailBox) + ")");
    result.done.push_back(std::string(content::kDescriptionsFile) + ": " + std::to_string(total) +
                          " lines in " + (source.utf8 ? "UTF-8" : "Windows-1252") + ", CR LF");
    if (!albumFile(total, source.utf8).empty())
        result.done.push_back(
            std::string(content::kAlbumFile) + ": " +
            (total != content::kPhotoCount
                 ? std::to_string(total) + " photos in " +
                       std::to_string((total + content::kPhotosPerPage - 1) /
                                      content::kPhotosPerPage) +
                       " pages"
                 : "the built-in " + std::to_string(content::kPhotoCount) + " photos") +
            (source.utf8 ? ", descriptions in UTF-8" : ""));
    const std::string backgroundName = content::withSlashes(content::kBackgroundPicture);
    result.done.push_back(source.background
                              ? backgroundName + ": " + sizeText(kBackgroundSize) +
                                    ", 24-bit, from " + source.background->filename().string()
                              : backgroundName + ": the demo's");
    if (source.background)
        result.done.push_back(content::withSlashes(content::kLargeBackgroundPicture) + ": " +
                              sizeText(kLargeBackgroundSize) +
                              ", the design's place at the 4K scale in its centre, for a "
                              "scaled window");
    result.done.push_back(
        std::string(content::folderName(content::kBackgroundMusic)) + "/: the music as " +
        std::string(content::fileName(content::kBackgroundMusic)) + ", the hover cue as " +
        std::string(content::fileName(content::kHoverSound)) + ", the click cue as " +
        std::string(content::fileName(content::kClickSound)));
}

} // namespace

MakeResult makePresentation(const MakeOptions& options, const Progress& progress) {
    MakeResult result;
    const std::optional<Places> places = checkPlaces(options, result);
    if (!places)
        return result;
    restoreFormer(places->finished);
    const std::optional<Source> source = scanSource(options, places->source, result);
    if (!source || !result.errors.empty())
        return result;

    // Everything is known to be usable: now the folder is made, beside the finished, and takes
    // the finished's place only when it is complete.
    prepareOutput(places->output);
    makePhotos(source->photos, places->output, progress, result);
    writeDescriptions(places->output / std::string(content::kDescriptionsFile),
                      source->descriptions, result);
    if (const std::string album = albumFile(int(source->photos.size()), source->utf8);
        !album.empty())
        std::ofstream(places->output / std::string(content::kAlbumFile),
                      std::ios::binary | std::ios::trunc)
            << album;
    makeBackground(*source, options, *places, result);
    makeLogo(*source, *places, result);
    makeSounds(*source, *places, result);
    copyTextsAndProgram(*source, *places, result);
    if (!result.errors.empty()) {
        std::error_code error;
        fs::remove_all(places->output, error);
        return result;
    }
    if (const std::string why = install(*places); !why.empty()) {
        result.errors.push_back(why);
        std::error_code error;
        fs::remove_all(places->output, error);
        return result;
    }
    summarise(*source, result);
    return result;
}

} // namespace make
