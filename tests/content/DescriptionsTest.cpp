#include "content/Descriptions.h"

#include "TempFolder.h"
#include "content/Errors.h"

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

// --- reading the file ---

class ReadDescriptionsTest : public testing::Test {
protected:
    TempFolder temp_;
};

TEST_F(ReadDescriptionsTest, ReplacesTheListWithTheFileLines) {
    const std::string path = temp_.makeFile("Descrizioni.dat", "Uno\r\nDue\nTr\xE8\r\n");
    content::DescriptionList list{"old", "older", "oldest", "ancient"};
    content::readDescriptions(path, list);
    EXPECT_EQ(list, (content::DescriptionList{"Uno", "Due", "Tr\xE8"}));
}

TEST_F(ReadDescriptionsTest, ReadsALargeFileWhole) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
        bytes += "riga " + std::to_string(i) + "\r\n";
    }
    const std::string path = temp_.makeFile("Descrizioni.dat", bytes);
    content::DescriptionList list;
    content::readDescriptions(path, list);
    ASSERT_EQ(list.size(), 20000u);
    EXPECT_EQ(list.back(), "riga 19999");
}

struct ReadFailureCase {
    const char* name;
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
    content::DescriptionList list{"keep", "these"};
    try {
        content::readDescriptions(path, list);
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
    // Opening a FIFO for reading would wait for a writer for good.
    {"Fifo",
     [](const TempFolder& t) {
         const std::string path = (t.path() / "Descrizioni.dat").string();
         if (::mkfifo(path.c_str(), 0644) != 0)
             throw std::runtime_error("no FIFO at " + path);
         return path;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Table, ReadDescriptionsFailureTest, testing::ValuesIn(kReadFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
