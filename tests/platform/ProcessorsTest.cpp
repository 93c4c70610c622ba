/*
 * Checks how a line giving a quota and a period becomes a number of processors, and that the count
 * given to the process respects its affinity mask.
 */
#include "platform/Processors.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace {

struct QuotaCase {
    const char* line;
    // 0 means that the line sets no usable limit, whether unlimited, empty, malformed, negative or
    // with a zero period.
    unsigned processors;
};

class QuotaTest : public testing::TestWithParam<QuotaCase> {};

// 150000 over 100000 is 1.5 and must give 2; 50000 gives 0.5 and must give 1, not 0.
TEST_P(QuotaTest, GivesWholeProcessorsRoundedUp) {
    EXPECT_EQ(platform_detail::processorsOfQuota(GetParam().line), GetParam().processors);
}

INSTANTIATE_TEST_SUITE_P(CpuMaxLines, QuotaTest,
                         testing::ValuesIn<QuotaCase>({
                             {"max 100000", 0},
                             {"200000 100000", 2},
                             {"150000 100000", 2},
                             {"50000 100000", 1},
                             {"100000 100000\n", 1},
                             {"", 0},
                             {"garbage", 0},
                             {"-1 100000", 0},
                             {"100000 0", 0},
                         }));

// A process held to one core by its affinity mask is told one, whatever the machine has.
TEST(UsableProcessors, FollowTheAffinityMask) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    // Core 0 may be outside the mask, so the first allowed one is taken.
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned count = usableProcessorCount();
    // Restored before the check, so the narrowed mask does not outlast the measurement.
    sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(count, 1u);
}

}  // namespace
