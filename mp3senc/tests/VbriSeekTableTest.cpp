#include "VbriSeekTable.h"
#include "EncoderTestSupport.h"
#include "HandleRunner.h"
#include "VbrFrameCollector.h"

#include <gtest/gtest.h>

namespace pylo::mp3senc {
namespace {

TEST(VbriSeekTable, StepDoublesAtTwoHundred) {
    VbriSeekTable t;
    for (uint32_t i = 0; i < 199; ++i)
        t.Add(i * 10);
    EXPECT_EQ(t.Count(), 199u);
    EXPECT_EQ(t.Step(), 1u);
    t.Add(1990);
    EXPECT_EQ(t.Count(), 200u);
    EXPECT_EQ(t.Step(), 2u);
}

TEST(VbriSeekTable, OutsideViewKeepsOneSpacingThroughCompaction) {
    VbriSeekTable t;
    uint32_t frames = 0;
    auto addFrames = [&](uint32_t n) {
        for (uint32_t i = 0; i < n; ++i, ++frames)
            t.Add(frames * 100);
    };
    addFrames(200 + 2 * 50); // 250 slots: 200 at step 1, 50 at step 2
    ASSERT_EQ(t.Count(), 150u);
    for (uint32_t i = 0; i < t.Count(); ++i)
        EXPECT_EQ(t.Entry(i), i * 200) << i;
    addFrames(2 * 49);
    const uint32_t before198 = t.Slot(198);
    addFrames(2); // the 300th slot: compaction, step 4
    EXPECT_EQ(t.Count(), 200u);
    EXPECT_EQ(t.Step(), 4u);
    EXPECT_EQ(t.Entry(99), before198);
    for (uint32_t i = 0; i < t.Count(); ++i)
        EXPECT_EQ(t.Entry(i), i * 200) << i;
    addFrames(4 * 60); // entries at step 4 behind every second one of the first 200
    EXPECT_EQ(t.Count(), 160u);
    for (uint32_t i = 0; i < t.Count(); ++i)
        EXPECT_EQ(t.Entry(i), i * 400) << i;
    EXPECT_EQ(t.Entry(t.Count()), 0u);
}

TEST(VbriSeekTable, FinishInterpolatesTheLastEntry) {
    VbriSeekTable t;
    for (uint32_t i = 0; i < 200; ++i)
        t.Add(i * 10);
    t.Finish(); // the counter is a multiple of the step: the last entry repeats
    EXPECT_EQ(t.Slot(200), 1990u);

    VbriSeekTable u; // 400 frames: compacted, step 4
    for (uint32_t i = 0; i < 400; ++i)
        u.Add(i * 100);
    ASSERT_EQ(u.Step(), 4u);
    u.Add(40000); // an entry
    u.Add(40100);
    u.Add(40300); // three quarters of a step later
    u.Finish();
    EXPECT_EQ(u.Slot(201), 40225u); // floor(0.25 * 40000 + 0.75 * 40300)
}

// Fed with a VBR stream's frames, the table holds every frame's position behind
// a header frame as long as the first frame.
TEST(VbrFrameCollector, EntriesAreFramePositionsBehindTheHeaderFrame) {
    test::HandleSettings s;
    s.quality = 2;
    s.record = false;
    const auto run = test::RunHandle(s, test::MusicLike(44100, 2, 44100, 4));
    const auto frames = test::WalkFrames(run.bytes);
    ASSERT_GT(frames.size(), 20u);
    ASSERT_LT(frames.size(), 199u);
    VbrFrameCollector c;
    for (const auto& f : frames)
        EXPECT_EQ(c.Feed(&run.bytes[f.offset], f.bytes), f.bytes);
    const uint8_t junk[4] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(c.Feed(junk, sizeof junk), 0u);
    ASSERT_EQ(c.Table().Count(), frames.size() + 1);
    EXPECT_EQ(c.Table().Entry(0), 0u);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(c.Table().Entry(uint32_t(i + 1)), frames[0].bytes + frames[i].offset);
}

} // namespace
} // namespace pylo::mp3senc
