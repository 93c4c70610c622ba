#include "content/CommandLine.h"

#include "TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Action = content::CommandLine::Action;

content::CommandLine parse(std::vector<std::string> arguments) {
    std::vector<const char*> argv{"vetrina"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return content::parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, WithoutArgumentsRunsTheFolderBesideTheExecutable) {
    const content::CommandLine line = parse({});
    EXPECT_EQ(line.action, Action::Run);
    EXPECT_EQ(line.folder, "");
}

TEST(CommandLineTest, AFolderIsTakenWithItsSeparatorWhetherWrittenOrNot) {
    TempFolder temp;
    for (const std::string& written : {temp.path().string(), temp.folder()}) {
        const content::CommandLine line = parse({written});
        EXPECT_EQ(line.action, Action::Run) << written;
        EXPECT_EQ(line.folder, temp.folder()) << written;
    }
}

// The program never reads the current folder again, so a relative name must be resolved now.
TEST(CommandLineTest, ARelativeFolderBecomesAbsolute) {
    TempFolder temp;
    temp.makeFolder("show stick");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    const content::CommandLine line = parse({"show stick"});
    std::filesystem::current_path(before);
    EXPECT_EQ(line.action, Action::Run);
    EXPECT_EQ(line.folder, temp.folder() + "show stick/");
}

TEST(CommandLineTest, AFolderNamedLikeAnOptionComesAfterTheDoubleDash) {
    TempFolder temp;
    temp.makeFolder("-show");
    const content::CommandLine line = parse({"--", temp.folder() + "-show"});
    EXPECT_EQ(line.action, Action::Run);
    EXPECT_EQ(line.folder, temp.folder() + "-show/");
}

TEST(CommandLineTest, HelpIsAskedWithEitherSpelling) {
    EXPECT_EQ(parse({"--help"}).action, Action::Help);
    EXPECT_EQ(parse({"-h"}).action, Action::Help);
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments; // "@" stands for an existing folder, "@file" for a file
    const char* message;
};

class CommandLineErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(CommandLineErrorTest, RefusesWithAOneLineReason) {
    TempFolder temp;
    temp.makeFile("file");
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments)
        arguments.push_back(argument.starts_with('@') ? temp.folder() + argument.substr(1)
                                                      : argument);
    const content::CommandLine line = parse(arguments);
    EXPECT_EQ(line.action, Action::Error);
    EXPECT_NE(line.message.find(GetParam().message), std::string::npos) << line.message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrorTest,
    testing::Values(ErrorCase{"Missing", {"@missing"}, "missing is not a folder"},
                    ErrorCase{"AFile", {"@file"}, "file is not a folder"},
                    ErrorCase{"Empty", {""}, "empty"},
                    ErrorCase{"TwoFolders", {"@", "@"}, "more than one folder"},
                    ErrorCase{"UnknownOption", {"--fullscreen"}, "unknown option --fullscreen"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

} // namespace
