#include "LengthTrim.h"
#include "BitrateAverage20.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace mp3sdec {
namespace {

struct TrimCase {
    uint32_t delay, length, extra;
    int framesPerOutput, channels, outputs;
};

// Feeds `outputs` outputs whose frame i holds the value i in every channel and
// collects what the trim lets through.
std::vector<float> RunTrim(const TrimCase& c) {
    LengthTrimState state;
    state.delay = c.delay;
    state.length = c.length;
    std::vector<float> out;
    int index = 0;
    for (int o = 0; o < c.outputs; ++o) {
        std::vector<float> pcm;
        for (int f = 0; f < c.framesPerOutput; ++f, ++index)
            pcm.insert(pcm.end(), c.channels, static_cast<float>(index));
        int32_t count = static_cast<int32_t>(pcm.size());
        TrimOutput(state, pcm.data(), &count, c.channels, c.extra);
        EXPECT_EQ(count % c.channels, 0);
        out.insert(out.end(), pcm.begin(), pcm.begin() + count);
    }
    return out;
}

TEST(LengthTrim, DeliversExactlyTheLengthFromTheDelayOn) {
    const TrimCase cases[] = {
        {0, 1000, 0, 1152, 2, 4},        // no delay, ends inside the first output
        {1105, 44100, 0, 1152, 2, 60},   // typical encoder delay
        {3000, 5000, 0, 576, 1, 20},     // delay longer than several outputs
        {100, 50, 0, 1152, 2, 3},        // length ends in the output that holds the delay
        {1105, 20000, 576, 1152, 6, 30}, // surround latency dropped on top
        {1152, 1152, 0, 1152, 2, 5},     // delay and length on output boundaries
        {0, 0xFFFFFFF0u, 0, 576, 1, 3},  // stream shorter than the length: all delivered
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " length " << c.length);
        const std::vector<float> out = RunTrim(c);
        const uint32_t total = static_cast<uint32_t>(c.framesPerOutput * c.outputs);
        const uint32_t start = c.delay + c.extra;
        const uint32_t expected = start >= total ? 0 : std::min(c.length, total - start);
        ASSERT_EQ(out.size(), static_cast<size_t>(expected) * c.channels);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], static_cast<float>(start + i / c.channels)) << i;
    }
}

TEST(LengthTrim, NothingAfterTheLengthWasReached) {
    LengthTrimState state;
    state.length = 10;
    std::vector<float> pcm(1152, 1.0f);
    int32_t count = 1152;
    TrimOutput(state, pcm.data(), &count, 1, 0);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(state.done, 1u);
    count = 1152;
    TrimOutput(state, pcm.data(), &count, 1, 0);
    EXPECT_EQ(count, 0);
}

TEST(LengthTrim, UnknownLengthsAreNotTrimmed) {
    EXPECT_FALSE(TrimRecordValid(0, 0)) << "no record";
    EXPECT_FALSE(TrimRecordValid(0, 0xFFFFFFFFu)) << "the placeholder";
    EXPECT_FALSE(TrimRecordValid(1105, 0xFFFFFFFFu));
    EXPECT_TRUE(TrimRecordValid(0, 1));
    EXPECT_TRUE(TrimRecordValid(1105, 0)) << "an empty original";
}

TEST(LengthTrim, EmptyOriginalDeliversNothing) {
    LengthTrimState state;
    state.delay = 1105;
    std::vector<float> pcm(2304, 1.0f);
    for (int frame = 0; frame < 3; ++frame) {
        int32_t count = 2304;
        TrimOutput(state, pcm.data(), &count, 2, 0);
        EXPECT_EQ(count, 0) << frame;
    }
}

TEST(BitrateAverage20, MeanOverSeenValuesThenOverTheLastTwenty) {
    BitrateAverage20 avg;
    EXPECT_EQ(avg.Mean(), 0u);
    avg.Push(128000);
    avg.Push(64000);
    EXPECT_FALSE(avg.Full());
    EXPECT_EQ(avg.Mean(), 96000u);
    for (int i = 0; i < 18; ++i)
        avg.Push(320000);
    EXPECT_TRUE(avg.Full());
    EXPECT_EQ(avg.Mean(), (128000u + 64000u + 18u * 320000u) / 20u);
    avg.Push(320000); // replaces the oldest
    EXPECT_EQ(avg.Mean(), (64000u + 19u * 320000u) / 20u);
}

} // namespace
} // namespace mp3sdec
