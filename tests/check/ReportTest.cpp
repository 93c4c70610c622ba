/*
 * Tests what becomes of a list of findings once it exists: the exit code, the closing summary line
 * and the printed report. The findings are made by hand, so no content folder is read and a
 * failure here points to the report code and not to the checks. Two small tables drive the exit
 * code and the summary, and a fixture with four fixed findings drives the printed layout.
 */
#include "tools/vetrina-check/Report.h"

#include "tools/vetrina-check/ContentCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using check::Finding;
using check::Severity;
using testing::HasSubstr;
using testing::Not;

namespace {

struct ExitCodeCase {
    // Used as the test's name, so it must be unique in the table and free of spaces.
    const char* name;
    std::vector<Severity> severities;
    int code;
};

void PrintTo(const ExitCodeCase& c, std::ostream* os) {
    *os << c.name;
}

class ExitCodeTest : public testing::TestWithParam<ExitCodeCase> {};

// Only the severities differ from row to row. The other fields are filler, so the code can depend
// on nothing else.
TEST_P(ExitCodeTest, FollowsTheWorstFinding) {
    std::vector<Finding> findings;
    for (Severity severity : GetParam().severities)
        findings.push_back({severity, "Sounds", "Suoni/Click.mp3", "text"});
    EXPECT_EQ(check::exitCode(findings), GetParam().code);
}

// An empty list counts as good and gives 0. In the last row the error stands between a warning and
// an OK, so neither the first nor the last finding can decide the result.
const ExitCodeCase kExitCodeCases[] = {
    {"Nothing", {}, 0},
    {"AllGood", {Severity::Ok, Severity::Ok}, 0},
    {"Warnings", {Severity::Ok, Severity::Warning, Severity::Warning}, 1},
    {"ErrorAmongWarnings", {Severity::Warning, Severity::Error, Severity::Ok}, 2},
};

INSTANTIATE_TEST_SUITE_P(Table, ExitCodeTest, testing::ValuesIn(kExitCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Characters of a UTF-8 line.
int widthOf(const std::string& line) {
    int width = 0;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx and are skipped. "Città"
    // has 6 bytes but counts as 5, so accented text is not measured as too wide.
    for (char c : line)
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

// Holds the findings that the report tests print, and collects the output in a string.
class ReportTest : public testing::Test {
protected:
    std::string print(const check::ReportOptions& options) const {
        std::ostringstream out;
        check::printReport(out, "/show/", findings_, options);
        return out.str();
    }

    // The long message forces wrapping, and its accented letters tell a width in characters from
    // one in bytes. The grey thumbnail alone sets the last field, which keeps a good file out of
    // the report unless the options ask for such files.
    std::vector<Finding> findings_ = {
        {Severity::Ok, "Background picture", "Immagini/Sfondo.bmp", "1024 x 700 pixels."},
        {Severity::Error, "Thumbnails", "Ombre/Immagine 190.jpg to Immagine 199.jpg",
         "Missing, 10 files: the album shows an empty white cell, for photos 190 to 199. "
         "Città più bella è perché."},
        {Severity::Ok, "Thumbnails", "Ombre/Immagine 200.jpg", "160 x 120 pixels, grey.", true},
        {Severity::Warning, "Photos", "Foto/Immagine 0200.jpg", "Never shown."},
    };
};

TEST_F(ReportTest, KeepsEveryLineWithinTheWidthUnderGroupHeadings) {
    // Narrower than the thumbnail message, so the limit is really put to the test.
    constexpr int width = 72;
    const std::string report = print({width, false});
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(widthOf(line), width) << line;
    // The newline before and the indent after prove that the heading has a line to itself with its
    // findings below. The good background is listed although the option is off, because it does
    // not carry the flag of the grey thumbnail.
    EXPECT_THAT(report, HasSubstr("\nBackground picture\n  OK "));
    EXPECT_THAT(report, HasSubstr("\nThumbnails\n  ERROR "));
    EXPECT_THAT(report, HasSubstr("\nPhotos\n  WARNING "));
    EXPECT_THAT(report, HasSubstr("\nResult: 1 error and 1 warning."));
}

TEST_F(ReportTest, ListsGoodFilesOneByOneOnlyWhenAsked) {
    // The second option decides whether the flagged good file appears. Everything else is the same
    // in both calls.
    EXPECT_THAT(print({100, false}), Not(HasSubstr("Ombre/Immagine 200.jpg")));
    EXPECT_THAT(print({100, true}), HasSubstr("Ombre/Immagine 200.jpg"));
}

struct SummaryCase {
    const char* name;
    std::vector<Severity> severities;
    const char* summary;
};

void PrintTo(const SummaryCase& c, std::ostream* os) {
    *os << c.name;
}

class SummaryTest : public testing::TestWithParam<SummaryCase> {};

// Looks for the sentence within the line, so other text around it would not fail the test.
TEST_P(SummaryTest, CountsErrorsAndWarnings) {
    std::vector<Finding> findings;
    for (Severity severity : GetParam().severities)
        findings.push_back({severity, "Sounds", "Suoni/Click.mp3", "text"});
    EXPECT_THAT(check::summaryLine(findings), HasSubstr(GetParam().summary));
}

// Covers the wording for no problem at all, for zero errors beside warnings, and for singular and
// plural: "2 errors" but "1 warning".
const SummaryCase kSummaryCases[] = {
    {"AllGood", {Severity::Ok}, "Result: everything is in order."},
    {"Warnings", {Severity::Warning, Severity::Warning}, "Result: no errors and 2 warnings."},
    {"Errors",
     {Severity::Error, Severity::Error, Severity::Warning},
     "Result: 2 errors and 1 warning."},
};

INSTANTIATE_TEST_SUITE_P(Table, SummaryTest, testing::ValuesIn(kSummaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
