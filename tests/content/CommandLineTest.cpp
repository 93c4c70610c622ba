/*
 * Checks how the program's positional arguments become the content folder. Each test passes a list
 * through parse and looks at both members of the result: problem is empty on success, and folder
 * is empty on refusal. TempFolder supplies real folders and files.
 */
#include "content/CommandLine.h"

#include "TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

content::FolderArgument parse(std::vector<std::string> positional) {
    return content::contentFolderArgument(positional);
}

// Both members empty is not an error: it means that no folder was named.
TEST(CommandLineTest, WithoutAFolderRunsTheFolderBesideTheExecutable) {
    const content::FolderArgument argument = parse({});
    EXPECT_EQ(argument.problem, "");
    EXPECT_EQ(argument.folder, "");
}

TEST(CommandLineTest, AFolderIsTakenWithItsSeparatorWhetherWrittenOrNot) {
    TempFolder temp;
    // The same folder without and with its final separator must give one spelling, so that file
    // names can be appended directly.
    for (const std::string& written : {temp.path().string(), temp.folder()}) {
        const content::FolderArgument argument = parse({written});
        EXPECT_EQ(argument.problem, "") << written;
        EXPECT_EQ(argument.folder, temp.folder()) << written;
    }
}

// The program never reads the current folder again, so a relative name must be resolved now.
TEST(CommandLineTest, ARelativeFolderBecomesAbsolute) {
    TempFolder temp;
    temp.makeFolder("show stick");
    // The current folder belongs to the whole process, so it is restored before the checks and
    // before the temporary folder goes away.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    const content::FolderArgument argument = parse({"show stick"});
    std::filesystem::current_path(before);
    EXPECT_EQ(argument.problem, "");
    EXPECT_EQ(argument.folder, temp.folder() + "show stick/");
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> positional; // "@" stands for an existing folder, "@file" for a file
    const char* problem;
};

class CommandLineErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(CommandLineErrorTest, RefusesWithAOneLineReason) {
    TempFolder temp;
    temp.makeFile("file");
    std::vector<std::string> positional;
    // A leading "@" is replaced by the temporary folder's path, unknown until the test runs:
    // "@missing" becomes a name in it that does not exist. The empty argument passes through
    // unchanged.
    for (const std::string& argument : GetParam().positional)
        positional.push_back(argument.starts_with('@') ? temp.folder() + argument.substr(1)
                                                       : argument);
    const content::FolderArgument argument = parse(positional);
    EXPECT_EQ(argument.folder, "");
    // Looks for a part of the message, since the rest may contain that path.
    EXPECT_NE(argument.problem.find(GetParam().problem), std::string::npos) << argument.problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrorTest,
    testing::Values(ErrorCase{"Missing", {"@missing"}, "missing is not a folder"},
                    ErrorCase{"AFile", {"@file"}, "file is not a folder"},
                    ErrorCase{"Empty", {""}, "empty"},
                    ErrorCase{"TwoFolders", {"@", "@"}, "more than one folder"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

} // namespace
