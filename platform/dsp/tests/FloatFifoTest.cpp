/*
 * Checks the queue's order across the wrap, its refusals, and how moving the read position changes
 * the delay.
 */
#include "pylo/dsp/FloatFifo.h"

#include <gtest/gtest.h>

#include <vector>

using pylo::dsp::FloatFifo;

TEST(FloatFifo, DelaysByWhatItHoldsAcrossTheWrap) {
    FloatFifo fifo(10);
    ASSERT_TRUE(fifo.AppendZeros(3));
    std::vector<float> out(4);
    float next = 1.0f;
    // Holding 3 samples makes the output lag by 3: the first round gives 0, 0, 0, 1. Seven rounds
    // pass 28 samples through room for 10, so both reading and writing wrap.
    for (int round = 0; round < 7; ++round) {
        const float in[4] = {next, next + 1, next + 2, next + 3};
        ASSERT_TRUE(fifo.Append(in, 4));
        ASSERT_TRUE(fifo.Take(out.data(), 4));
        for (int i = 0; i < 4; ++i) {
            const float expected = next + i - 3;
            EXPECT_EQ(out[i], expected < 1.0f ? 0.0f : expected);
        }
        next += 4;
    }
    EXPECT_EQ(fifo.Held(), 3u);
}

TEST(FloatFifo, RefusesWhatDoesNotFit) {
    FloatFifo fifo(4);
    const float in[5] = {1, 2, 3, 4, 5};
    float out[5];
    // A refused append must not store the part that would fit.
    EXPECT_FALSE(fifo.Append(in, 5));
    EXPECT_EQ(fifo.Held(), 0u);
    EXPECT_FALSE(fifo.Take(out, 1));
    ASSERT_TRUE(fifo.Append(in, 3));
    EXPECT_FALSE(fifo.Advance(4));
    EXPECT_FALSE(fifo.Rewind(1)); // free space is 1: a rewind must stay below it
    EXPECT_EQ(fifo.Held(), 3u);
}

TEST(FloatFifo, AdvanceShortensAndRewindAfterClearLengthensWithZeros) {
    FloatFifo fifo(8);
    const float in[4] = {1, 2, 3, 4};
    ASSERT_TRUE(fifo.Append(in, 4));
    ASSERT_TRUE(fifo.Advance(2));
    float out[4];
    ASSERT_TRUE(fifo.Take(out, 1));
    EXPECT_EQ(out[0], 3.0f);
    fifo.Clear();
    // Four in, two skipped and one taken leave 1 held at position 3; going back 3 reaches position
    // 0 with 4 held.
    ASSERT_TRUE(fifo.Rewind(3));
    EXPECT_EQ(fifo.Held(), 4u);
    ASSERT_TRUE(fifo.Take(out, 4));
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(out[3], 0.0f); // cleared too: positions stay, samples become 0
}
