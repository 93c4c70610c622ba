/*
 * Checks two steps: decoding the bytes of a path into text, and making a title from the file name
 * in that text. The first suite gives the title rule ready text; the second decodes bytes and then
 * passes the result on, so that the steps are also tested together.
 */
#include "app/ApplicationTitle.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct TitleCase {
    const char* executablePath;
    const char* title;
};

class ApplicationTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, FollowsTheExecutableName) {
    EXPECT_EQ(applicationTitle(QString::fromUtf8(GetParam().executablePath)),
              QString::fromUtf8(GetParam().title));
}

// The name is cut at its first dot, so my.show.exe gives my. START becomes Start, but vetrina
// stays as it is: a small first letter is not raised. A name that begins with a dot leaves
// nothing.
INSTANTIATE_TEST_SUITE_P(Names, ApplicationTitleTest,
                         testing::ValuesIn(std::vector<TitleCase>{
                             {"/opt/show/START.EXE", "Start"},
                             {"/opt/show/my.show.exe", "my"},
                             {"/opt/show/vetrina", "vetrina"},
                             {"/opt/show/Vetrina", "Vetrina"},
                             {"/opt/my.folder/SHOW", "Show"}, // a dot in the folder does not count
                             {"/opt/show/ÈCCO.exe",
                              "Ècco"}, // first character kept, the rest lowered
                             {"/opt/show/.hidden", ""},
                         }));

struct FileNameCase {
    const char* name;
    std::string bytes;
    const char* text; // UTF-8
};

// GoogleTest prints a parameter through this, by its name instead of its raw bytes.
void PrintTo(const FileNameCase& c, std::ostream* os) {
    *os << c.name;
}

class FileNameTextTest : public testing::TestWithParam<FileNameCase> {};

// The title comes from the path's bytes, whatever they are: never empty for a named program.
TEST_P(FileNameTextTest, DecodesEveryByte) {
    const FileNameCase& c = GetParam();
    EXPECT_EQ(fileNameText(c.bytes), QString::fromUtf8(c.text));
    EXPECT_EQ(applicationTitle(fileNameText(c.bytes + "/VETRINA")), "Vetrina");
}

// Bytes that are valid UTF-8 are read as such, the others as Windows-1252: C3 A0 and a lone E0
// both give à, and 80 gives €.
INSTANTIATE_TEST_SUITE_P(Names, FileNameTextTest,
                         testing::ValuesIn(std::vector<FileNameCase>{
                             {"Ascii", "/opt/show", "/opt/show"},
                             {"Utf8", "/opt/citt\xC3\xA0", "/opt/città"},
                             {"Windows1252", "/opt/citt\xE0 \x80", "/opt/città €"},
                             {"HalfAUtf8Sequence", "/opt/\xC3", "/opt/Ã"},
                             {"Empty", "", ""},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
