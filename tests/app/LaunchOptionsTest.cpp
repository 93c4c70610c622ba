/*
 * Feeds lists of command-line arguments to the launch parser and checks either the options it
 * fills in or the reason it gives for ending at once. Each list gets a program path in front, as a
 * running program would see it, and goes to parseLaunchOptions. An accepted line leaves exitNow
 * false and is then compared option by option. A refused line and a call for help both set exitNow
 * and carry a message; the exit code tells them apart, 2 for a fault and 0 for help.
 */
#include "app/modes/LaunchOptions.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct OptionCase {
    std::vector<const char*> arguments; // after the program's name
    // Expected true for --kiosk alone as well: the kiosk brings full screen with it.
    bool fullScreen;
    bool kiosk;
    std::chrono::minutes idle;
    // Empty means that no slideshow was asked for, which no number of seconds stands for.
    std::optional<std::chrono::seconds> slideshow;
};

class LaunchOptionsTest : public testing::TestWithParam<OptionCase> {};

QStringList line(const std::vector<const char*>& arguments) {
    QStringList all{QStringLiteral("/opt/vetrina/vetrina")};
    for (const char* argument : arguments)
        all << QString::fromUtf8(argument);
    return all;
}

TEST_P(LaunchOptionsTest, ReadsTheOptions) {
    const OptionCase& expected = GetParam();
    const LaunchParse parse = parseLaunchOptions(line(expected.arguments));
    // The options of a refused line say nothing, so the case stops here and shows the parser's
    // message.
    ASSERT_FALSE(parse.exitNow) << parse.message.toStdString();
    EXPECT_EQ(parse.options.fullScreen, expected.fullScreen);
    EXPECT_EQ(parse.options.kiosk, expected.kiosk);
    EXPECT_EQ(parse.options.idleReturn, expected.idle);
    EXPECT_EQ(parse.options.slideshow, expected.slideshow);
}

// Without --idle-minutes the idle time is 3 minutes, in the kiosk or out of it. A value may be the
// next argument or follow an equals sign. The 3600 seconds here are accepted, while the fault
// table below has 3601 refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, LaunchOptionsTest,
    testing::ValuesIn(std::vector<OptionCase>{
        {{}, false, false, 3min, std::nullopt},
        {{"--fullscreen"}, true, false, 3min, std::nullopt},
        {{"--kiosk"}, true, true, 3min, std::nullopt},
        {{"--kiosk", "--idle-minutes", "10", "--slideshow", "8"}, true, true, 10min, 8s},
        {{"--kiosk", "--idle-minutes=1", "--slideshow=3600"}, true, true, 1min, 3600s},
        // A content folder may stand before or after the options.
        {{"/"}, false, false, 3min, std::nullopt},
        {{"/", "--fullscreen"}, true, false, 3min, std::nullopt},
    }));

TEST(LaunchOptionsFolder, TakesTheContentFolderWhereverItStands) {
    for (const std::vector<const char*>& arguments :
         {std::vector<const char*>{"--kiosk", "/"}, {"/", "--kiosk"}, {"--kiosk", "--", "/"}}) {
        const LaunchParse parse = parseLaunchOptions(line(arguments));
        ASSERT_FALSE(parse.exitNow) << parse.message.toStdString();
        // The root keeps its single slash, while a folder given without a closing slash gains one,
        // as the test of the name's bytes expects.
        EXPECT_EQ(parse.options.contentFolder, "/");
    }
    EXPECT_EQ(parseLaunchOptions(line({"--kiosk"})).options.contentFolder, "");
}

// A folder whose name is not UTF-8 (Latin-1 here) is taken by its bytes, which no QString holds.
TEST(LaunchOptionsFolder, TakesAFolderNameByItsBytes) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const std::string parent = testing::TempDir() + "vetrina-launch-" + std::to_string(::getpid());
    const std::string folder = parent + "/Citt\xE0";
    std::filesystem::create_directories(folder);
    std::vector<std::string> raw{"/opt/vetrina/vetrina", "--kiosk", folder};
    QStringList arguments;
    // Where the local encoding is UTF-8, decoding loses the lone E0 byte, so the folder can come
    // out right only if the parser takes it from raw.
    for (const std::string& argument : raw)
        arguments << QString::fromLocal8Bit(argument);
    const LaunchParse parse = parseLaunchOptions(arguments, raw);
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // folder behind. The parser has to run while the folder exists, as a path that is no folder is
    // refused.
    std::filesystem::remove_all(parent);
    ASSERT_FALSE(parse.exitNow) << parse.message.toStdString();
    EXPECT_EQ(parse.options.contentFolder, folder + "/");
}

struct FaultCase {
    std::vector<const char*> arguments;
    const char* named; // a part of the message
};

class LaunchFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(LaunchFaultTest, EndsWithAMessageNamingTheFault) {
    const LaunchParse parse = parseLaunchOptions(line(GetParam().arguments));
    EXPECT_TRUE(parse.exitNow);
    EXPECT_EQ(parse.exitCode, 2);
    EXPECT_TRUE(parse.message.contains(QString::fromUtf8(GetParam().named)))
        << parse.message.toStdString();
}

// The rows with inner quotation marks ask for the refused value in quotes, so a stray 0 elsewhere
// in the message does not satisfy them. A good value is still refused where its option needs
// --kiosk, and hours that open and close at the same minute are refused too.
INSTANTIATE_TEST_SUITE_P(Lines, LaunchFaultTest,
                         testing::ValuesIn(std::vector<FaultCase>{
                             {{"--full-screen"}, "full-screen"},
                             {{"--slideshow", "5"}, "only with --kiosk"},
                             {{"--idle-minutes", "5"}, "only with --kiosk"},
                             {{"--kiosk", "--idle-minutes", "0"}, "\"0\""},
                             {{"--kiosk", "--idle-minutes", "2.5"}, "\"2.5\""},
                             {{"--kiosk", "--slideshow", "-1"}, "\"-1\""},
                             {{"--kiosk", "--slideshow", "3601"}, "\"3601\""},
                             {{"--kiosk", "--slideshow"}, "slideshow"},
                             {{"--hours", "08:00-20:00"}, "only with --kiosk"},
                             {{"--check"}, "only with --kiosk"},
                             {{"--kiosk", "--hours", "8-20"}, "\"8-20\""},
                             {{"--kiosk", "--hours", "08:00-24:00"}, "\"08:00-24:00\""},
                             {{"--kiosk", "--hours", "09:30-09:30"}, "\"09:30-09:30\""},
                             {{"/no/such/show"}, "/no/such/show is not a folder"},
                             {{"/", "/"}, "more than one folder"},
                         }));

TEST(LaunchHelp, ShowsEveryOptionAndEndsWell) {
    const LaunchParse parse = parseLaunchOptions(line({"--help"}));
    EXPECT_TRUE(parse.exitNow);
    EXPECT_EQ(parse.exitCode, 0);
    EXPECT_TRUE(parse.message.startsWith(QLatin1String("Usage: vetrina [options]")))
        << parse.message.toStdString();
    // This list is kept by hand, so a new option is covered only once it is added here.
    for (const char* option :
         {"--fullscreen", "--kiosk", "--idle-minutes", "--slideshow", "--hours", "--check"})
        EXPECT_TRUE(parse.message.contains(QLatin1String(option))) << option;
}

} // namespace
