/*
 * Checks how a descriptions file becomes a list of lines: the splitter on its own, then its limits
 * on lines and bytes kept, then reading from disk. The splitter is fed bytes in pieces of any size
 * and carries its state between them, so the same cases are run whole and byte by byte. The
 * reading tests check that a success replaces the caller's list, that memory depends on what is
 * kept rather than on the file's size, and that a failure throws and leaves the list as it was.
 */
#include "content/Descriptions.h"

#include "TempFolder.h"
#include "content/Errors.h"
#include "content/RegularFile.h"
#include "tests/support/PeakMemory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// --- line splitting ---

struct SplitCase {
    const char* name;
    // Cases with a NUL inside are written with the s suffix, since a plain literal would end at
    // the NUL when converted to a string.
    std::string bytes;
    content::DescriptionList lines;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitDescriptionLinesTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitDescriptionLinesTest, SplitsAsWritten) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(content::splitDescriptionLines(c.bytes), c.lines);
}

// A file is read in pieces: a break or a NUL may fall on either side of a piece's end.
TEST_P(SplitDescriptionLinesTest, SplitsTheSameFedByteByByte) {
    const SplitCase& c = GetParam();
    content::DescriptionSplitter splitter;
    // With single bytes every CR LF pair is split between two calls, so the splitter has to
    // remember the CR or it would add an empty line at the LF.
    for (const char byte : c.bytes)
        splitter.feed(std::string_view(&byte, 1));
    EXPECT_EQ(splitter.lines(), c.lines);
    EXPECT_EQ(splitter.count(), c.lines.size());
}

// CR LF is one break, while CR CR, LF CR and LF LF are two each. A break ends a line rather than
// starting one, so "\n" gives one empty line and a final break adds nothing. A NUL ends the text
// for good, including any lines after it.
const SplitCase kSplitCases[] = {
    {"CrLf", "A\r\nB\r\n", {"A", "B"}},
    {"Lf", "A\nB", {"A", "B"}},
    {"Cr", "A\rB", {"A", "B"}},
    {"CrCr", "A\r\rB", {"A", "", "B"}},
    {"LfCr", "A\n\rB", {"A", "", "B"}},
    {"LfLf", "A\n\nB", {"A", "", "B"}},
    {"CrLfAlone", "\r\n", {""}},
    {"LfAlone", "\n", {""}},
    {"Empty", "", {}},
    {"NulEndsText", "A\0B\r\nC"s, {"A"}},
    {"NulAtStart", "\0A"s, {}},
    {"SpacesKept", "  A  \r\n\tB\t", {"  A  ", "\tB\t"}},
    {"ByteOrderMarkKept", "\xEF\xBB\xBFPrima\r\nSeconda", {"\xEF\xBB\xBFPrima", "Seconda"}},
    {"EightBitBytesKept", "Caff\xE8 & Co\n", {"Caff\xE8 & Co"}},
    {"LastLineUnterminated", "A\r\nB", {"A", "B"}},
    {"TrailingTerminatorAddsNoLine", "A\r\nB\n", {"A", "B"}},
    {"EmptyLineBeforeEnd", "A\r\n\r\n", {"A", ""}},
};

INSTANTIATE_TEST_SUITE_P(Table, SplitDescriptionLinesTest, testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- keeping only the first lines ---

struct KeepCase {
    const char* name;
    std::string bytes;
    std::size_t keep;
    content::DescriptionList kept;
    // All lines seen, kept or not, up to a NUL if there is one.
    std::size_t count;
};

void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.name;
}

class DescriptionSplitterKeepTest : public testing::TestWithParam<KeepCase> {};

TEST_P(DescriptionSplitterKeepTest, KeepsTheFirstLinesAndCountsThemAll) {
    const KeepCase& c = GetParam();
    content::DescriptionSplitter splitter(c.keep);
    splitter.feed(c.bytes);
    EXPECT_EQ(splitter.lines(), c.kept);
    EXPECT_EQ(splitter.count(), c.count);
}

// MoreThanKept stores two lines but counts five. In NulEndsTheCount the "C" before the NUL still
// counts as the third line, while D and E do not.
const KeepCase kKeepCases[] = {
    {"FewerThanKept", "A\r\nB", 3, {"A", "B"}, 2},
    {"ExactlyKept", "A\nB\nC\n", 3, {"A", "B", "C"}, 3},
    {"MoreThanKept", "A\nB\nC\nD\r\nE", 2, {"A", "B"}, 5},
    {"BreaksOnlyCounted", std::string(1000, '\n'), 2, {"", ""}, 1000},
    {"CrLfPairsCountOnce", "A\r\n\r\n\r\n", 1, {"A"}, 3},
    {"NulEndsTheCount", "A\nB\nC\0D\nE\n"s, 1, {"A"}, 3},
    {"NothingKept", "A\nB", 0, {}, 2},
};

// Lines cut to their first bytes, fed in one piece and byte by byte.
TEST(DescriptionSplitterLineBytesTest, CutsEachKeptLine) {
    // Uses all three kinds of break and leaves the last line unterminated.
    const std::string text = "Uno\r\nDuecento\nTre\rQuattrocento";
    for (const std::size_t piece : {text.size(), std::size_t(1)}) {
        // At most three lines of four bytes each: "Duecento" becomes "Duec", and the fourth line
        // is counted but not stored.
        content::DescriptionSplitter splitter(3, 4);
        for (std::size_t i = 0; i < text.size(); i += piece)
            splitter.feed(std::string_view(text).substr(i, piece));
        EXPECT_EQ(splitter.lines(), (content::DescriptionList{"Uno", "Duec", "Tre"}));
        EXPECT_EQ(splitter.count(), 4u);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DescriptionSplitterKeepTest, testing::ValuesIn(kKeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- reading the file ---

class ReadDescriptionsTest : public testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so each has a folder of its own.
    TempFolder temp_;
};

TEST_F(ReadDescriptionsTest, ReplacesTheListWithTheFileLines) {
    const std::string path = temp_.makeFile("Descrizioni.dat", "Uno\r\nDue\nTr\xE8\r\n");
    // One entry longer than the file, so an old line left at the end would show.
    content::DescriptionList list{"old", "older", "oldest", "ancient"};
    content::readDescriptions(path, list);
    EXPECT_EQ(list, (content::DescriptionList{"Uno", "Due", "Tr\xE8"}));
}

TEST_F(ReadDescriptionsTest, ReadsALargeFileWhole) {
    std::string bytes;
    // About 229,000 bytes in all, with the line lengths growing as the numbers do, so breaks do
    // not fall at regular offsets.
    for (int i = 0; i < 20000; ++i) {
        bytes += "riga " + std::to_string(i) + "\r\n";
    }
    const std::string path = temp_.makeFile("Descrizioni.dat", bytes);
    content::DescriptionList list;
    content::readDescriptions(path, list);
    ASSERT_EQ(list.size(), 20000u);
    EXPECT_EQ(list.back(), "riga 19999");
}

// A file of nothing but line feeds holds no more than the lines asked for, however long it is.
TEST_F(ReadDescriptionsTest, AFileOfLineFeedsCostsWhatIsKept) {
    // Without the counting, the memory check below would mean nothing, so the test stops here.
    ASSERT_TRUE(PeakMemory::available()) << "the allocations of the process are not counted";
    const std::size_t size = std::size_t(64) << 20;
    // The string of 64 MiB is a temporary, gone before the measurement starts on the lines below.
    const std::string path = temp_.makeFile("Descrizioni.dat", std::string(size, '\n'));
    content::DescriptionList list;
    const PeakMemory memory;
    const std::size_t count = content::readDescriptions(path, list, 60);
    EXPECT_LT(memory.risenMegabytes(), 8);
    // Each line feed ends one empty line, so the count equals the size in bytes although only 60
    // lines are kept.
    EXPECT_EQ(count, size);
    EXPECT_EQ(list, content::DescriptionList(60));
}

TEST_F(ReadDescriptionsTest, KeepsTheStartOfAVeryLongLine) {
    ASSERT_TRUE(PeakMemory::available()) << "the allocations of the process are not counted";
    // This string stays alive during the read, so the check is on how far memory rises after the
    // measurement begins, not on its total.
    const std::string line(std::size_t(64) << 20, 'x');
    const std::string path = temp_.makeFile("Descrizioni.dat", "A\r\n" + line + "\r\nCD\r\nE");
    content::DescriptionList list;
    const PeakMemory memory;
    // Three lines of at most 1000 bytes are kept; the result is 4 because "E" is counted as well.
    // "CD" shows that the rest of the long line is skipped up to its break.
    EXPECT_EQ(content::readDescriptions(path, list, 3, 1000), 4u);
    EXPECT_LT(memory.risenMegabytes(), 8);
    EXPECT_EQ(list, (content::DescriptionList{"A", line.substr(0, 1000), "CD"}));
}

struct ReadFailureCase {
    const char* name;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing.
    std::string (*make)(const TempFolder& temp); // gives the path to read
    bool needsPermissions;                       // root reads whatever the mode says
};

void PrintTo(const ReadFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadDescriptionsFailureTest : public testing::TestWithParam<ReadFailureCase> {
protected:
    TempFolder temp_;
};

TEST_P(ReadDescriptionsFailureTest, NamesThePathAndLeavesTheList) {
    const ReadFailureCase& c = GetParam();
    if (c.needsPermissions && ::geteuid() == 0) {
        GTEST_SKIP() << "running as root: file modes do not stop reading";
    }
    const std::string path = c.make(temp_);
    // Filled beforehand, so that clearing the list or storing part of the file before the error
    // would be noticed.
    content::DescriptionList list{"keep", "these"};
    try {
        content::readDescriptions(path, list);
        // Reached only if the read succeeds. An exception of another type is not caught here and
        // fails the test as well.
        FAIL() << "read " << path;
    } catch (const content::FileOpenError& error) {
        EXPECT_STREQ(error.what(), ("Cannot open file " + path).c_str());
        EXPECT_EQ(error.path(), path);
    }
    EXPECT_EQ(list, (content::DescriptionList{"keep", "these"}));
}

const ReadFailureCase kReadFailureCases[] = {
    {"Absent", [](const TempFolder& t) { return (t.path() / "Descrizioni.dat").string(); }, false},
    {"Folder", [](const TempFolder& t) { return t.makeFolder("Descrizioni.dat"); }, false},
    {"Unreadable",
     [](const TempFolder& t) {
         const std::string path = t.makeFile("Descrizioni.dat", "A\r\n");
         std::filesystem::permissions(path, std::filesystem::perms::none);
         return path;
     },
     true},
    // A "file" of size 0 that yields data without end.
    {"Endless",
     [](const TempFolder& t) {
         const std::string path = (t.path() / "Descrizioni.dat").string();
         // The link has the ordinary file name, so the error has to carry the path asked for and
         // not the link's target.
         std::filesystem::create_symlink("/proc/self/pagemap", path);
         return path;
     },
     false},
    // Reported larger than a descriptions file may be; its bytes are never read.
    {"BeyondTheCeiling",
     [](const TempFolder& t) {
         const std::string path = t.makeFile("Descrizioni.dat", "A\r\n");
         // One byte over 256 MiB. Growing the file this way avoids writing that much data from the
         // test.
         std::filesystem::resize_file(path, (std::uintmax_t(256) << 20) + 1);
         return path;
     },
     false},
    // Opening a FIFO for reading would wait for a writer for good.
    {"Fifo",
     [](const TempFolder& t) {
         const std::string path = (t.path() / "Descrizioni.dat").string();
         // The exception leaves through the test body before its try block, so a FIFO that cannot
         // be made is reported as itself and not taken for a failed read.
         if (::mkfifo(path.c_str(), 0644) != 0)
             throw std::runtime_error("no FIFO at " + path);
         return path;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Table, ReadDescriptionsFailureTest, testing::ValuesIn(kReadFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
