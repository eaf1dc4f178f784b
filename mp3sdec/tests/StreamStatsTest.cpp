/*
 * Checks the running statistics and the period search over short runs of integers. Each test feeds
 * its values through Add and reads the results afterwards.
 */
#include "mp3sdec/PeriodDetector.h"
#include "mp3sdec/ValueStats.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mp3sdec;

TEST(ValueStats, MeanExtremesAndConstancy) {
    ValueStats s;
    EXPECT_EQ(s.Mean(), 0);
    for (int32_t v : {5, 5, 5})
        s.Add(v);
    EXPECT_EQ(s.constant, 1);
    s.Add(1);
    s.Add(9);
    EXPECT_EQ(s.constant, 0);
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(s.first, 5);
    EXPECT_EQ(s.minimum, 1);
    EXPECT_EQ(s.maximum, 9);
    EXPECT_EQ(s.Mean(), 25 / 5);
}

TEST(PeriodDetector, Patterns) {
    struct Case {
        std::vector<int32_t> values;
        int32_t period, sum;
    };
    // An incomplete last repetition still counts: 128, 160, 128, 160, 128 has period 2 and sum 128
    // + 160 = 288. One deviating value at the end, as in 1, 2, 1, 2, 1, 3, gives 0 for both.
    const Case cases[] = {
        {{}, 0, 0},
        {{128}, 1, 128},
        {{128, 128, 128, 128, 128, 128}, 1, 128},
        {{128, 160, 128, 160, 128}, 2, 288},
        {{1, 2, 3, 1, 2, 3, 1}, 3, 6},
        {{1, 2, 3, 4, 1, 2, 3, 4, 1}, 4, 10},
        {{1, 2, 3, 4, 5}, 0, 0},
        {{1, 2, 1, 2, 1, 3}, 0, 0},
        {{7, -1, 7, -5, 7}, 1, 7}, // negative values are ignored
        {{1, 2, 3}, 3, 6},         // short runs always have a period
    };
    for (const Case& c : cases) {
        PeriodDetector d;
        for (int32_t v : c.values)
            d.Add(v);
        EXPECT_EQ(d.Period(), c.period) << c.values.size();
        EXPECT_EQ(d.PeriodSum(), c.sum) << c.values.size();
    }
}
