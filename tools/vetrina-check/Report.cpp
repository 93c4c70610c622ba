/*
 * Lays out a list of findings as an aligned text table and condenses it into one closing sentence.
 * printReport first sizes the columns from the findings it will show, then wraps each item and
 * message separately and joins the pieces row by row. Wrapping works on a copy in which some
 * spaces are swapped for a marker byte and swapped back before the lines are returned. Widths are
 * counted in characters, not bytes, so accented text stays aligned. The closing sentence counts
 * hidden findings as well as printed ones.
 */
#include "tools/vetrina-check/Report.h"

#include <algorithm>

namespace check {

namespace {

constexpr int indent = 2;
// The longest status, "WARNING", takes 7 characters, which leaves a gap of two before the item.
constexpr int statusWidth = 9;
constexpr int widestItem = 30;
constexpr int narrowestItem = 16;
constexpr int narrowestFinding = 30;

const char* statusName(Severity severity) {
    switch (severity) {
    case Severity::Ok:
        return "OK";
    case Severity::Warning:
        return "WARNING";
    case Severity::Error:
        return "ERROR";
    }
    return "";
}

// Characters of UTF-8 text, as a terminal lays them out.
int displayWidth(const std::string& text) {
    // Counts the bytes that do not continue a character (continuation bytes are 10xxxxxx), so "è",
    // two bytes, counts as 1.
    return int(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Marks the spaces of what stays on one line: a size such as "160 x 120", and a short quoted
// name such as a numbered picture's.
constexpr char keptSpace = '\x01';
// Compared with the distance between the two quote marks, so up to 23 bytes may stand between
// them.
constexpr std::size_t longestKeptQuote = 24;

std::string withGroupsKept(std::string text) {
    const auto digit = [&](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    for (std::size_t at = text.find(" x "); at != std::string::npos;
         at = text.find(" x ", at + 1)) {
        // In "160 x 120" the match is at 3, with digits at 2 and 6. A match at the very end makes
        // at + 3 equal to the size, which digit answers with false.
        if (at > 0 && digit(at - 1) && digit(at + 3))
            text[at] = text[at + 2] = keptSpace;
    }
    for (std::size_t open = text.find('"'); open != std::string::npos;) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos)
            break;
        if (close - open <= longestKeptQuote)
            std::replace(text.begin() + std::ptrdiff_t(open), text.begin() + std::ptrdiff_t(close),
                         ' ', keptSpace);
        // Resumes past the closing quote, which would otherwise be taken as the opening of the
        // next pair.
        open = text.find('"', close + 1);
    }
    return text;
}

// The text in lines of at most width characters, broken between words where it can be.
std::vector<std::string> wrapped(const std::string& original, int width) {
    // The marker is one byte and counts as one character, just like the space it replaces, so the
    // widths measured below hold for the final text.
    const std::string text = withGroupsKept(original);
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        // The 1 is the joining space: at width 10, "hello" and "world" need 11 and are split. A
        // word longer than width gets a line of its own and overflows.
        if (!line.empty() && displayWidth(line) + 1 + displayWidth(word) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // Empty text still yields one empty line.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    for (std::string& kept : lines)
        std::replace(kept.begin(), kept.end(), keptSpace, ' ');
    return lines;
}

std::string padded(const std::string& text, int width) {
    // Text already too wide is returned unpadded; without the max, a negative difference would
    // become a huge size.
    return text + std::string(std::size_t(std::max(0, width - displayWidth(text))), ' ');
}

bool shown(const Finding& finding, const ReportOptions& options) {
    return options.all || !finding.detail;
}

} // namespace

void printReport(std::ostream& out, const std::string& folder, const std::vector<Finding>& findings,
                 const ReportOptions& options) {
    int itemWidth = 4;
    for (const Finding& finding : findings) {
        if (shown(finding, options))
            itemWidth = std::max(itemWidth, std::min(widestItem, displayWidth(finding.item)));
    }
    // A narrow terminal takes room from the items first, then lets the findings overflow.
    const int room = options.width - indent - statusWidth - 2;
    // At width 100 room is 87, so the item column may reach its cap of 30 and findings get 57. At
    // width 50 room is 37: items fall to 16, findings stay at 30, and rows can run to 59.
    itemWidth = std::max(narrowestItem, std::min(itemWidth, room - narrowestFinding));
    const int findingWidth = std::max(narrowestFinding, room - itemWidth);
    const std::string margin(indent, ' ');

    out << "Content folder: " << folder << "\n";
    out << "\n"
        << margin << padded("STATUS", statusWidth) << padded("ITEM", itemWidth + 2) << "FINDING\n";
    const std::string* group = nullptr;
    for (const Finding& finding : findings) {
        if (!shown(finding, options))
            continue;
        // Compares with the last group printed, so findings of one group must be adjacent or the
        // heading repeats. Hidden findings are skipped before this, so a group with nothing to
        // show gets no heading.
        if (!group || *group != finding.group) {
            group = &finding.group;
            out << "\n" << finding.group << "\n";
        }
        const std::vector<std::string> items = wrapped(finding.item, itemWidth);
        const std::vector<std::string> lines = wrapped(finding.message, findingWidth);
        // Runs to the taller of the two cells; the shorter one is filled with blanks, and the
        // status stands on the first row alone.
        for (std::size_t i = 0; i < std::max(items.size(), lines.size()); ++i) {
            std::string row = margin +
                              padded(i == 0 ? statusName(finding.severity) : "", statusWidth) +
                              padded(i < items.size() ? items[i] : "", itemWidth + 2) +
                              (i < lines.size() ? lines[i] : "");
            while (!row.empty() && row.back() == ' ')
                row.pop_back();
            out << row << "\n";
        }
    }
    out << "\n";
    for (const std::string& line : wrapped(summaryLine(findings), options.width))
        out << line << "\n";
}

std::string summaryLine(const std::vector<Finding>& findings) {
    const auto count = [&](Severity severity) {
        return std::count_if(findings.begin(), findings.end(),
                             [&](const Finding& f) { return f.severity == severity; });
    };
    const long errors = long(count(Severity::Error));
    const long warnings = long(count(Severity::Warning));
    const auto counted = [](long n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // Errors decide the sentence even when there are warnings too: one error alone gives "1 error
    // and 0 warnings".
    if (errors > 0) {
        return "Result: " + counted(errors, "error", "errors") + " and " +
               counted(warnings, "warning", "warnings") +
               ". The errors show in the presentation: fix them before it goes out.";
    }
    if (warnings > 0) {
        return "Result: no errors and " + counted(warnings, "warning", "warnings") +
               ". The presentation works, but look at each warning.";
    }
    return "Result: everything is in order.";
}

} // namespace check
