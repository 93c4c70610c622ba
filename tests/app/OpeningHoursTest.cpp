/*
 * Parses a text of opening hours and asks the result about single times of day, row by row from
 * one table. The opening time counts as open and the closing time as closed, to the second, and
 * hours that close earlier than they open run across midnight.
 */
#include "app/modes/OpeningHours.h"

#include <gtest/gtest.h>

namespace {

struct HoursCase {
    const char* hours;
    const char* time;
    bool open;
};

// GoogleTest finds this through the namespace of HoursCase, so it has to stay beside the type; it
// names the case in the output.
void PrintTo(const HoursCase& c, std::ostream* out) {
    *out << c.hours << " at " << c.time;
}

class OpeningHoursTest : public testing::TestWithParam<HoursCase> {};

TEST_P(OpeningHoursTest, OpenFromTheOpeningUpToButNotAtTheClosing) {
    const std::optional<OpeningHours> hours =
        parseOpeningHours(QString::fromUtf8(GetParam().hours));
    // An empty result must not be dereferenced below.
    ASSERT_TRUE(hours);
    EXPECT_EQ(hours->openAt(QTime::fromString(QString::fromUtf8(GetParam().time), "HH:mm:ss")),
              GetParam().open)
        << GetParam().hours << " at " << GetParam().time;
}

// In 23:59-00:00 only the last minute of the day is open, since the closing belongs to the next
// day; 00:00-23:59 is closed for just that minute.
INSTANTIATE_TEST_SUITE_P(Times, OpeningHoursTest,
                         testing::ValuesIn(std::vector<HoursCase>{
                             {"08:00-20:00", "07:59:59", false},
                             {"08:00-20:00", "08:00:00", true},
                             {"08:00-20:00", "19:59:59", true},
                             {"08:00-20:00", "20:00:00", false},
                             {"08:00-20:00", "00:00:00", false},
                             // Across midnight: open in the evening and in the small hours.
                             {"20:00-02:00", "19:59:00", false},
                             {"20:00-02:00", "20:00:00", true},
                             {"20:00-02:00", "23:59:59", true},
                             {"20:00-02:00", "00:00:00", true},
                             {"20:00-02:00", "01:59:59", true},
                             {"20:00-02:00", "02:00:00", false},
                             {"20:00-02:00", "12:00:00", false},
                             {"00:00-23:59", "23:59:30", false},
                             {"23:59-00:00", "23:59:30", true},
                         }));

} // namespace
