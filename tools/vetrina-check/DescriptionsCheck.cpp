// The descriptions file: its encoding, its lines against the photos, and whether each line fits
// the description boxes.
#include "app/Label.h"
#include "app/Windows1252.h"
#include "app/panels/PanelDesign.h"
#include "content/AlbumModel.h"
#include "content/CompanyTexts.h"
#include "content/ContentFolder.h"
#include "content/Descriptions.h"
#include "content/Errors.h"
#include "content/RegularFile.h"
#include "tools/vetrina-check/CheckSteps.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>

namespace check {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

std::string lineName(const content::AlbumModel& album, std::size_t index) {
    std::string name = "line " + std::to_string(index + 1);
    if (index < std::size_t(album.PhotoCount))
        name += " (photo " + std::to_string(album.FirstPhoto + int(index)) + ")";
    return name;
}

// What a line describes, to begin a sentence.
std::string describedBy(const content::AlbumModel& album, std::size_t index) {
    if (index < std::size_t(album.PhotoCount))
        return "The description of photo " + std::to_string(album.FirstPhoto + int(index));
    return "This line, which belongs to no photo,";
}

// "1, 4, 9" with at most a handful named.
std::string lineNumbers(const std::vector<std::size_t>& indices) {
    // Ten indices 0 to 9 give "1, 2, 3, 4, 5, 6, 7, 8 and 2 more", which keeps the message short
    // when a whole file is affected.
    constexpr std::size_t named = 8;
    std::string text;
    for (std::size_t i = 0; i < std::min(named, indices.size()); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(indices[i] + 1);
    if (indices.size() > named)
        text += " and " + std::to_string(indices.size() - named) + " more";
    return text;
}

// Length of the UTF-8 sequence that starts at bytes[i], or 0 when none does.
std::size_t utf8SequenceAt(std::string_view bytes, std::size_t i) {
    // The cast is needed because char may be signed, and a byte such as 0xC3 would then compare as
    // a negative number. i has to lie inside bytes.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned char lead = byte(i);
    // The lead byte alone fixes the length. ASCII bytes give 0 here just as stray continuation
    // bytes do, so callers step over ASCII themselves before they ask.
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 0;
    if (length == 0 || i + length > bytes.size())
        return 0;
    // Every following byte has to have the form 10xxxxxx: C3 A9 is a sequence of 2, while C3 28
    // gives 0 because 28 begins with other bits.
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// True when the text holds letters beyond ASCII and all of them are UTF-8 sequences.
bool isUtf8Text(std::string_view bytes) {
    // Keeps plain ASCII apart from UTF-8: ASCII text reads the same in both encodings, so it
    // returns false and is not reported. A single byte that fits no sequence also makes the whole
    // text count as not UTF-8, as with an accented letter in Windows-1252 that is followed by a
    // space.
    bool multiByte = false;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceAt(bytes, i);
        if (length == 0)
            return false;
        multiByte = true;
        i += length;
    }
    return multiByte;
}

// The word around the first byte beyond ASCII.
std::string_view firstWordBeyondAscii(std::string_view bytes) {
    // Looks for the nearest space on both sides of that byte. In "Il Caff\xC3\xA8 nero" the byte
    // is at 7, the spaces are at 2 and 9, and the result is the 6 bytes from 3. With no space
    // before it the word starts at 0, with none after it runs to the end. Only ' ' separates
    // words, so punctuation stays attached.
    const auto beyond = std::find_if(bytes.begin(), bytes.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    const std::size_t at = std::size_t(beyond - bytes.begin());
    const std::size_t start = bytes.rfind(' ', at);
    const std::size_t end = bytes.find(' ', at);
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    return bytes.substr(from, end == std::string_view::npos ? end : end - from);
}

// Description bytes as the program shows them, for the terminal.
std::string shownText(std::string_view bytes) {
    return fromWindows1252(bytes).toStdString();
}

// The beginning of a line, to tell which one is meant.
std::string opening(std::string_view bytes, content::DescriptionEncoding encoding) {
    // Decoded before it is cut, so that the cut cannot fall inside a multi-byte sequence. A space
    // at the cut is trimmed so that the dots follow a letter.
    const QString text = descriptionText(bytes, encoding);
    constexpr qsizetype shown = 40;
    if (text.size() <= shown)
        return "\"" + text.toStdString() + "\"";
    return "\"" + text.left(shown).trimmed().toStdString() + "...\"";
}

// Descriptions the album file says are UTF-8: any line that is not is read in part as
// Windows-1252.
void checkUtf8(const content::DescriptionList& lines, const content::AlbumModel& album,
               GroupFindings& group, const std::string& name) {
    // Each line is entered once at most, since the inner loop stops at its first bad byte; the
    // size of this list is therefore a number of lines and not of bytes.
    std::vector<std::size_t> odd;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        for (std::size_t at = 0; at < line.size();) {
            if (static_cast<unsigned char>(line[at]) < 0x80) {
                ++at;
                continue;
            }
            const std::size_t length = utf8SequenceAt(line, at);
            if (length == 0) {
                odd.push_back(i);
                break;
            }
            at += length;
        }
    }
    if (odd.empty())
        return;
    group.warning(name, "Album.txt says the descriptions are UTF-8, but " +
                            counted(long(odd.size()), "line holds", "lines hold") +
                            " bytes that are not UTF-8, shown as Windows-1252 characters: " +
                            lineNumbers(odd) + " (the first is " + lineName(album, odd.front()) +
                            "). Save the file as UTF-8.");
}

// The two encodings ask opposite questions: when the album file says UTF-8, bytes that are not
// UTF-8 are the finding; otherwise text that is UTF-8 is. In the second case the byte-order mark
// and the letters are reported separately, so one file can get both errors. The mark is looked for
// in the raw bytes, the letters in the split lines.
void checkEncoding(std::string_view bytes, const content::DescriptionList& lines,
                   const content::AlbumModel& album, content::DescriptionEncoding encoding,
                   GroupFindings& group, const std::string& name) {
    if (encoding == content::DescriptionEncoding::Utf8) {
        checkUtf8(lines, album, group, name);
        return;
    }
    if (bytes.starts_with(utf8Mark)) {
        group.error(name, "Begins with a UTF-8 byte-order mark (the bytes EF BB BF). The program "
                          "reads Windows-1252 text and shows those bytes as \"" +
                              shownText(utf8Mark) + "\" at the start of the first description. " +
                              "Write \"descriptions: utf-8\" into Album.txt to have the "
                              "program read it as UTF-8, save it as ANSI (Windows-1252) text, "
                              "or let vetrina-make write the captions.");
    }
    std::vector<std::size_t> utf8Lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // The mark is a valid UTF-8 sequence of three bytes. Left in place, it would make a first
        // line of plain ASCII count as UTF-8 text and report the same cause twice.
        if (i == 0 && line.starts_with(utf8Mark))
            line.remove_prefix(utf8Mark.size());
        if (isUtf8Text(line))
            utf8Lines.push_back(i);
    }
    if (utf8Lines.empty())
        return;
    // The first affected line supplies the example: its word is printed once as it was meant and
    // once as the program would show it.
    const std::string_view word = firstWordBeyondAscii(lines[utf8Lines.front()]);
    group.error(name, "Holds UTF-8 text, but the program reads Windows-1252, so letters such as "
                      "accented ones show wrong: in " +
                          lineName(album, utf8Lines.front()) + ", \"" + std::string(word) +
                          "\" shows as \"" + shownText(word) + "\". " +
                          counted(long(utf8Lines.size()), "line is", "lines are") +
                          " affected: " + lineNumbers(utf8Lines) +
                          ". Write \"descriptions: utf-8\" into Album.txt to have the "
                          "program read it as UTF-8, save it as ANSI (Windows-1252) text, or let "
                          "vetrina-make write the captions.");
}

// How many lines the text has, kept nowhere.
std::size_t lineCount(std::string_view text) {
    // A limit of 0 keeps no line, yet count() still covers the whole text, so this works for text
    // of any number of lines.
    content::DescriptionSplitter splitter(0);
    splitter.feed(text);
    return splitter.count();
}

// count is the number of lines found in the bytes as they stand, with the text ending at the NUL.
// Comparing it with the same bytes freed of NULs gives the lines lost behind it.
void checkNul(const std::string& bytes, std::size_t count, GroupFindings& group,
              const std::string& name) {
    const std::size_t nul = bytes.find('\0');
    if (nul == std::string::npos)
        return;
    std::string withoutNuls = bytes;
    std::erase(withoutNuls, '\0');
    // Starts at the NUL itself, so that byte has to be in the set of padding characters as well.
    // The set is given its length of 5 because a literal beginning with a zero byte would
    // otherwise be taken as empty.
    const std::string_view after = std::string_view(bytes).substr(nul);
    const bool onlyPadding =
        after.find_first_not_of(std::string_view("\0 \t\r\n", 5)) == std::string_view::npos;
    // The line the byte is in: the line a character written in its place would belong to.
    const std::size_t inLine = lineCount(std::string_view(bytes).substr(0, nul)) +
                               (nul == 0 || bytes[nul - 1] == '\r' || bytes[nul - 1] == '\n');
    // The byte's position is counted from 0, the line from 1. A NUL at the very start or right
    // after a line break counts as the first byte of the next line, hence the one added above.
    const std::string where = "A NUL (zero) byte at byte " + std::to_string(nul) + ", in line " +
                              std::to_string(inLine) + ", ";
    if (onlyPadding) {
        group.warning(name, where + "ends the text for the program; only zero bytes and spaces "
                                    "follow, so nothing is lost.");
        return;
    }
    // For "One\nTwo\0\nThree" the program has 2 lines and the text without its NUL has 3, so 1 is
    // lost. When the rest stands on the same line the difference is 0, and the message names no
    // number.
    const std::size_t lost = lineCount(withoutNuls) - count;
    std::string message = where + "ends the text for the program: it ignores everything after it";
    if (lost > 0)
        message += ", " + counted(long(lost), "more line", "more lines") + " of descriptions";
    group.error(name, message + ".");
}

// Two different limits apply. Too few lines are measured against the last photo really there, too
// many against the album's PhotoCount; a count between the two is passed over in silence, since
// the extra lines belong to photos the album still counts.
void checkLineCount(const content::DescriptionSplitter& lines, const content::AlbumModel& album,
                    int lastPhoto, GroupFindings& group, const std::string& name) {
    const int count = int(lines.count());
    // An album that ends early needs lines only for the photos it has.
    const int needed = lastPhoto - album.FirstPhoto + 1;
    // With FirstPhoto 1, lastPhoto 48 and 45 lines, 3 are missing, and the range begins at 1 + 45
    // = 46: "photos 46 to 48 have no description".
    if (count < needed) {
        const int missing = needed - count;
        group.error(name, "Has " + counted(count, "line", "lines") + " for the " +
                              counted(needed, "photo", "photos") + ", so " +
                              photoRange(album.FirstPhoto + count, lastPhoto) +
                              (missing == 1 ? " has" : " have") +
                              " no description: the album shows none when the pointer rests "
                              "on such a thumbnail, and the zoom view keeps the description of "
                              "the photo shown before.");
        return;
    }
    const int photos = album.PhotoCount;
    if (count <= photos)
        return;
    const std::string has =
        "Has " + counted(count, "line", "lines") + " for the " + std::to_string(photos) + " photos";
    // The last page's cells past the catalogue still show the lines that fall to them.
    const int cellCount = album.PageCount * album.PhotosPerPage;
    // Lines past the photos fall into two sorts. With 45 photos on 4 pages of 12 there are 48
    // cells; of 50 lines, 46 to 48 still show in spare cells, and 49 and 50 never do.
    const int lastShown = std::min(count, cellCount);
    std::string message = has + ". ";
    if (lastShown > photos) {
        // Cells are numbered within the last page: 45 - 3 * 12 + 1 = 10 is its first spare cell,
        // and with lastShown 48 the last one named is 10 + 48 - 45 - 1 = 12.
        const int firstCell = photos - (album.PageCount - 1) * album.PhotosPerPage + 1;
        message +=
            (lastShown == photos + 1
                 ? "Line " + std::to_string(photos + 1) + " belongs to no photo, yet it"
                 : "Lines " + std::to_string(photos + 1) + " to " + std::to_string(lastShown) +
                       " belong to no photo, yet each") +
            " shows when the pointer rests on an empty cell of the last album page (" +
            (lastShown == photos + 1 ? "cell " + std::to_string(firstCell)
                                     : "cells " + std::to_string(firstCell) + " to " +
                                           std::to_string(firstCell + lastShown - photos - 1)) +
            "). ";
    }
    if (count > cellCount)
        message += "Lines " + std::to_string(cellCount + 1) + " to " + std::to_string(count) +
                   " are never shown. ";
    const bool extraEmpty = lines.filledCount() <= std::size_t(photos);
    if (extraEmpty)
        message += "They are empty: perhaps the file ends with extra line breaks.";
    // The sentences above end in a space so that they can be joined in any combination; whichever
    // comes last leaves one over.
    while (message.ends_with(' '))
        message.pop_back();
    group.warning(name, message);
}

// Empty lines past the end of a short album belong to empty cells, where they do no harm.
void checkEmptyLines(const content::DescriptionList& lines, const content::AlbumModel& album,
                     int lastPhoto, GroupFindings& group, const std::string& name) {
    std::vector<std::size_t> empty;
    // Counts only to the last photo found, and std::min keeps the loop inside the list when there
    // are fewer lines than photos; those missing lines are checkLineCount's to report.
    const std::size_t photos = std::size_t(lastPhoto - album.FirstPhoto + 1);
    for (std::size_t i = 0; i < std::min(lines.size(), photos); ++i) {
        if (lines[i].empty())
            empty.push_back(i);
    }
    if (empty.empty())
        return;
    group.warning(name,
                  (empty.size() == 1 ? "Line " + lineNumbers(empty) + " is"
                                     : "Lines " + lineNumbers(empty) + " are") +
                      " empty: " + (empty.size() == 1 ? "its photo shows" : "their photos show") +
                      " an empty description.");
}

// A single "&" is a mnemonic marker: not drawn, it underlines the next letter.
void checkAmpersands(const content::DescriptionList& lines, const content::AlbumModel& album,
                     content::DescriptionEncoding encoding, GroupFindings& group,
                     const std::string& name) {
    // Runs over all kept lines, those of empty cells included, because they are shown too;
    // describedBy words the two cases differently.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString text = descriptionText(lines[i], encoding);
        const QString shown = parseMnemonics(text).plain;
        // Compares what is drawn with what would be drawn if every \"&\" were doubled. \"R&&B\"
        // gives \"R&B\" both ways and passes; \"R&B\" is drawn as \"RB\" and is reported. The copy
        // is needed because replace changes the string it is called on, and text is still the
        // original here.
        if (shown == QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")))
            continue;
        group.warning(name + " line " + std::to_string(i + 1),
                      describedBy(album, i) +
                          " holds a single \"&\", which the program does not show: it "
                          "underlines the letter after it instead, so the line reads \"" +
                          shown.toStdString() + "\". Write \"&&\" to show one \"&\".");
    }
}

// One of the two description boxes, measured with the program's own label.
struct DescriptionBox {
    const char* where;
    std::unique_ptr<Label> label;
    int lineHeight = 0;
    std::size_t lines = 0; // description lines it can show: those of the photos, or more
};

// name has to be the name of one of the controls, since the search result is used without a test.
// The label is made with no parent, so the unique_ptr is its sole owner.
DescriptionBox makeBox(const char* where, std::span<const PanelDesign::Control> controls,
                       const char* name, std::size_t lines) {
    const auto design = std::find_if(controls.begin(), controls.end(), [&](const auto& c) {
        return std::string_view(c.name) == name;
    });
    DescriptionBox box{where, std::unique_ptr<Label>(PanelDesign::makeLabel(*design, nullptr))};
    // One letter gives the height of a single line in the label's own font; it is the unit in
    // which overflow and checkLengths turn pixels into lines. Later calls of overflow replace this
    // text.
    box.label->setText(QStringLiteral("X"));
    box.lineHeight = box.label->textExtent().height();
    box.lines = lines;
    return box;
}

// How many text lines the box needs for the line, or nothing when it fits.
std::optional<int> overflow(DescriptionBox& box, const QString& text) {
    box.label->setText(text);
    const QSize extent = box.label->textExtent();
    if (extent.height() <= box.label->height() && extent.width() <= box.label->width())
        return std::nullopt;
    return extent.height() / std::max(1, box.lineHeight);
}

void checkLengths(const content::DescriptionList& lines, const content::AlbumModel& album,
                  content::DescriptionEncoding encoding, GroupFindings& group,
                  const std::string& name) {
    // The boxes are built once and reused for every line. Their limits differ because the album
    // page also shows lines in the spare cells of its last page, while the zoom view has lines for
    // photos only.
    DescriptionBox boxes[] = {
        makeBox("on the album page", PanelDesign::albumControls, "LblAlbumDescription",
                std::size_t(album.PageCount * album.PhotosPerPage)),
        makeBox("in the zoom view", PanelDesign::zoomControls, "LblZoomDescription",
                std::size_t(album.PhotoCount)),
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString text = descriptionText(lines[i], encoding);
        std::string needs;
        bool tooWide = false;
        int shownLines = 0;
        for (DescriptionBox& box : boxes) {
            // This line is never shown in that box, so whether it would fit does not matter.
            if (i >= box.lines)
                continue;
            const std::optional<int> needed = overflow(box, text);
            if (!needed)
                continue;
            shownLines = box.label->height() / std::max(1, box.lineHeight);
            // The text did not fit although its lines do, so it must be the width that is
            // exceeded. A 39-pixel box with 13-pixel lines shows 3: a need of 2 means too wide, a
            // need of 4 too long.
            if (*needed <= shownLines)
                tooWide = true;
            else
                needs += (needs.empty() ? "" : " and ") + std::to_string(*needed) + " " + box.where;
        }
        std::string message;
        if (!needs.empty())
            message = describedBy(album, i) + " is too long for its box, which holds " +
                      std::to_string(shownLines) + " lines of text: it needs " + needs +
                      ", so its end is cut off. ";
        // When both faults occur, in different boxes, they share one message, and the second
        // sentence then starts with "It" instead of naming the line again.
        if (tooWide)
            message += (message.empty() ? describedBy(album, i) : std::string("It")) +
                       " holds a word too long for the box's width, cut off on the right. ";
        if (message.empty())
            continue;
        group.warning(name + " line " + std::to_string(i + 1),
                      message + "It begins " + opening(lines[i], encoding) + ".");
    }
}

// The whole file as bytes, as far as the program would read it; empty when it cannot be read.
std::string readBytes(const std::string& path) {
    return content::RegularFile(path, content::readCeiling::kDescriptions).readAll().value_or("");
}

} // namespace

// Shared with the contact sheet, so that the texts measured here and those drawn there are decoded
// alike. In the UTF-8 case bytes that are not UTF-8 do not fail but come out as Windows-1252
// characters.
QString descriptionText(std::string_view bytes, content::DescriptionEncoding encoding) {
    if (encoding == content::DescriptionEncoding::Windows1252)
        return fromWindows1252(bytes);
    return QString::fromStdString(content::decodeUtf8OrWindows1252(bytes));
}

void checkDescriptions(const std::string& folder, const content::AlbumModel& album, int lastPhoto,
                       content::DescriptionEncoding encoding, std::vector<Finding>& findings) {
    GroupFindings group(findings, "Descriptions");
    const LocatedFile file = locate(folder, content::kDescriptionsFile);
    const std::string withoutIt =
        "the program shows an error when it starts and shows no photo descriptions.";
    if (!group.presence(file, shownName(content::kDescriptionsFile), withoutIt))
        return;
    // Read with a limit of 0 and then dropped: this call is here only to find out, through the
    // program's own reader, whether the file opens. The checks below need the raw bytes, which a
    // list of lines no longer has.
    content::DescriptionList none;
    try {
        content::readDescriptions(file.path, none, 0);
    } catch (const content::FileOpenError&) {
        group.error(file.shown,
                    openFailure(file.path, content::readCeiling::kDescriptions) + ": " + withoutIt);
        return;
    }
    // Taken after presence, so that a warning about the letter case of the name does not suppress
    // the good finding at the end.
    const std::size_t before = findings.size();
    const std::string bytes = readBytes(file.path);
    // The lines the album can show, and how many there are in all.
    // Each line as far as the program keeps it: the rest never shows, nor is it measured.
    content::DescriptionSplitter splitter(album.DescriptionLinesAsked(),
                                          content::AlbumModel::kDescriptionBytesShown);
    // Has to be fed before lines() is used; the count then covers the whole text even where the
    // number of lines kept is limited.
    splitter.feed(bytes);
    // A reference into the splitter, not a copy: the conversion below changes the splitter's own
    // list, and every check after it sees the converted lines.
    content::DescriptionList& lines = splitter.lines();
    // As the program reads it: a UTF-8 file may begin with a byte-order mark.
    content::takeDescriptionsAs(lines, encoding);
    checkEncoding(bytes, lines, album, encoding, group, file.shown);
    // Gets the splitter's count, not lines.size(), because the list stops at the lines the album
    // asks for and a comparison with it would report lines as lost that are only not kept.
    checkNul(bytes, splitter.count(), group, file.shown);
    checkLineCount(splitter, album, lastPhoto, group, file.shown);
    checkEmptyLines(lines, album, lastPhoto, group, file.shown);
    checkAmpersands(lines, album, encoding, group, file.shown);
    checkLengths(lines, album, encoding, group, file.shown);
    // Nothing was added since the mark above, so all six checks were satisfied. An album whose
    // photos end early has the number of photos found spelled out, since it differs from the one
    // the album states.
    if (findings.size() == before) {
        const int photos = lastPhoto - album.FirstPhoto + 1;
        group.ok(file.shown,
                 counted(long(splitter.count()), "line", "lines") +
                     (photos < album.PhotoCount ? ", with one for each of the album's " +
                                                      counted(photos, "photo", "photos")
                                                : std::string(", one for each photo")) +
                     ", each fitting its description boxes.");
    }
}

} // namespace check
