/*
 * Checks how an exception thrown in a guarded handler becomes a message box. The first suite tests
 * the text rule alone; the other tests throw inside runGuarded while a RecordingExceptionDisplay
 * exists and then read the boxes it collected.
 */
#include "app/ExceptionDisplay.h"

#include "tests/app/RecordingExceptionDisplay.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct FullStopCase {
    const char* message;
    const char* shown;
};

class FullStopRuleTest : public testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopRuleTest, AddsAFullStopOnlyAfterCharactersSortingAfterIt) {
    EXPECT_EQ(ExceptionDisplay::boxText(QString::fromUtf8(GetParam().message)),
              QString::fromUtf8(GetParam().shown));
}

// The last character decides, compared with the full stop, 2E. Space (20), closing bracket (29),
// comma (2C) and dash (2D) sort before it and get nothing; digits, letters and à sort after it. An
// empty message stays empty.
INSTANTIATE_TEST_SUITE_P(Messages, FullStopRuleTest,
                         testing::ValuesIn(std::vector<FullStopCase>{
                             {"Stream read error", "Stream read error."},
                             {"Cannot open file /show/Descrizioni.dat",
                              "Cannot open file /show/Descrizioni.dat."},
                             {"Already ended.", "Already ended."},
                             {"comma,", "comma,"},
                             {"dash-", "dash-"},
                             {"paren)", "paren)"},
                             {"space ", "space "},
                             {"slash/", "slash/."}, // "/" is 2F, just after "."
                             {"digit 0", "digit 0."},
                             {"", ""},
                             {"città", "città."},
                         }));

TEST(ExceptionDisplayTest, ShowsTheMessageCaptionedWithTheApplicationTitle) {
    // Must exist before runGuarded runs, as it is not passed in.
    RecordingExceptionDisplay display;
    runGuarded([] { throw std::runtime_error("Bitmap image is not valid"); });
    ASSERT_EQ(display.boxes.size(), 1u);
    EXPECT_EQ(display.boxes[0].caption, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(display.boxes[0].text, "Bitmap image is not valid.");
}

TEST(ExceptionDisplayTest, AnErrorEndsTheHandlerAndKeepsWhatItDidBefore) {
    RecordingExceptionDisplay display;
    int steps = 0;
    runGuarded([&] {
        ++steps;
        throw std::runtime_error("failed");
        ++steps;
    });
    // 1 shows that the step before the throw stands and the one after it never ran.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(display.texts(), std::vector<QString>{"failed."});
}

} // namespace
