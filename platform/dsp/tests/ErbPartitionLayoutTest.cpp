#include "pylo/dsp/ErbPartitionLayout.h"

#include "pylo/vector/VectorTarget.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <random>
#include <vector>

using namespace pylo::dsp;

namespace {

ErbPartitionSettings Settings(int rate, float step, float startHz, int minWidth, bool smooth) {
    ErbPartitionSettings s;
    s.sampleRate = rate;
    s.size = 1024;
    s.widthErb = step;
    s.startHz = startHz;
    s.minWidth = minWidth;
    s.smoothWindows = smooth;
    s.room = 100;
    return s;
}

} // namespace

// Fine steps from 1 Hz with a minimum width: no partition is narrower than
// the minimum (the last, cut at the top, aside) or than the one before it
// from the third on, and the smooth windows still sum to 1 at every bin.
TEST(ErbPartitionBuilder, MinimumWidthAndSmoothWindowsOfFineSteps) {
    for (int rate : {44100, 48000}) {
        ErbPartitionLayout layout;
        ASSERT_TRUE(BuildErbPartitionLayout(Settings(rate, 0.5f, 1.0f, 5, true), layout));
        EXPECT_EQ(layout.count, rate == 44100 ? 86 : 87);
        EXPECT_EQ(layout.End(layout.count - 1), 513);
        for (int p = 0; p + 1 < layout.count; ++p) {
            const int width = layout.End(p) - layout.Begin(p);
            EXPECT_GE(width, 5) << p;
            if (p >= 2) {
                EXPECT_GE(width, layout.End(p - 1) - layout.Begin(p - 1)) << p;
            }
        }
        // A gain of 1 everywhere spreads to 1 at every bin.
        std::vector<float> gains(static_cast<size_t>(layout.count), 1.0f);
        std::vector<float> ones(513, 1.0f), zeros(513, 0.0f), re(513), im(513);
        SpreadPartitionGains(layout, 513, gains.data(), ones.data(), zeros.data(), re.data(),
                             im.data());
        for (int k = 0; k < 513; ++k)
            EXPECT_NEAR(re[k], 1.0f, 1e-5f) << k;
    }
}

TEST(ErbPartitionBuilder, WithoutSmoothWindowsEachPartitionCoversItsRangeWithWeightOne) {
    ErbPartitionLayout layout;
    ASSERT_TRUE(BuildErbPartitionLayout(Settings(44100, 2.0f, 200.0f, 1, false), layout));
    ASSERT_EQ(layout.count, 20);
    EXPECT_EQ(layout.windows.size(), 513u);
    for (int p = 0; p < layout.count; ++p) {
        EXPECT_EQ(layout.spans[p].first, layout.Begin(p));
        EXPECT_EQ(layout.spans[p].count, layout.End(p) - layout.Begin(p));
    }
    for (float w : layout.windows)
        EXPECT_EQ(w, 1.0f);
    // A room of 20 is used up by the 20th partition.
    ErbPartitionSettings tight = Settings(44100, 2.0f, 200.0f, 1, false);
    tight.room = 20;
    EXPECT_FALSE(BuildErbPartitionLayout(tight, layout));
    EXPECT_EQ(layout.count, 0);
}

// Every bin gets each covering partition's gain times its window weight, on
// every instruction set this processor runs (the decoder's smooth windows
// overlap; the fine partitions are short and end in odd places).
TEST(ErbPartitionBuilder, SpreadGainsWeightEachBinOnEveryTarget) {
    struct BestTargetAfterwards {
        ~BestTargetAfterwards() { pylo::vector::ForceVectorTarget(0); }
    } restore;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    const int bins = 513;
    std::vector<float> re(bins), im(bins), gains(100), outRe(bins), outIm(bins);
    for (auto* v : {&re, &im, &gains})
        for (float& x : *v)
            x = u(rng);
    for (const ErbPartitionSettings& settings :
         {Settings(44100, 2.0f, 200.0f, 1, true), Settings(48000, 0.5f, 1.0f, 5, true)}) {
        ErbPartitionLayout layout;
        ASSERT_TRUE(BuildErbPartitionLayout(settings, layout));
        std::vector<double> weight(bins, 0.0);
        const int64_t runnable = pylo::vector::RunnableVectorTargets();
        for (int64_t rest = runnable; rest != 0; rest &= rest - 1) {
            const int64_t target = rest & -rest;
            pylo::vector::ForceVectorTarget(target);
            SCOPED_TRACE(hwy::TargetName(target));
            SpreadPartitionGains(layout, bins, gains.data(), re.data(), im.data(), outRe.data(),
                                 outIm.data());
            std::fill(weight.begin(), weight.end(), 0.0);
            for (int p = 0; p < layout.count; ++p) {
                const PartitionSpan& span = layout.spans[static_cast<size_t>(p)];
                for (int j = 0; j < span.count; ++j)
                    weight[static_cast<size_t>(span.first + j)] +=
                        double(layout.windows[static_cast<size_t>(span.offset + j)]) * gains[p];
            }
            for (int k = 0; k < bins; ++k) {
                ASSERT_NEAR(outRe[k], re[k] * weight[k], 1e-5) << k;
                ASSERT_NEAR(outIm[k], im[k] * weight[k], 1e-5) << k;
            }
        }
    }
}
