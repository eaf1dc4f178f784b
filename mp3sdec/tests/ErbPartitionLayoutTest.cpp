/*
 * Checks how spectrum bins are grouped into partitions with overlapping windows, and the two
 * operations built on that layout: spreading one gain per partition over the bins, and measuring
 * per partition how far two spectra agree over time. The layouts that succeed here have 513 bins,
 * 1024 / 2 + 1. Stationarity depends on smoothed state, so its reference model has to advance
 * granule by granule along with the kernel.
 */
#include "ErbPartitionLayout.h"

#include "pylo/vector/VectorTarget.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace mp3sdec;

TEST(ErbPartitionLayout, EndBinsAndWindowLengthsAtBothRates) {
    struct Case {
        int rate;
        std::vector<int> ends;
        size_t length;
        int widest;
    };
    const Case cases[] = {
        {44100,
         {5, 8, 11, 14, 19, 24, 31, 40, 51, 64, 81, 101, 127, 159, 198, 246, 307, 382, 474, 513},
         1011,
         92},
        {48000,
         {5, 7, 10, 13, 17, 22, 29, 37, 47, 59, 74, 93, 117, 146, 182, 226, 282, 351, 436, 513},
         995,
         85},
    };
    for (const Case& c : cases) {
        ErbPartitionLayout layout;
        ASSERT_TRUE(BuildErbPartitionLayout(c.rate, 1024, 2.0f, layout));
        ASSERT_EQ(layout.count, 20);
        EXPECT_EQ(std::vector<int>(layout.endBins.begin(), layout.endBins.begin() + 20), c.ends);
        EXPECT_EQ(layout.windows.size(), c.length);
        int widest = 0;
        // End is exclusive, so the widest partition at 44,100 Hz has 474 - 382 = 92 bins.
        for (int p = 0; p < layout.count; ++p)
            widest = std::max(widest, layout.End(p) - layout.Begin(p));
        EXPECT_EQ(widest, c.widest);
        // The windows covering any bin sum to 1.
        std::vector<double> sum(513, 0.0);
        // Each span points into the shared windows array: the weight at offset + j belongs to bin
        // first + j. Bins near a partition border collect weights from several spans.
        for (int p = 0; p < layout.count; ++p)
            for (int j = 0; j < layout.spans[p].count; ++j)
                sum[layout.spans[p].first + j] += layout.windows[layout.spans[p].offset + j];
        for (int k = 0; k < 513; ++k)
            EXPECT_NEAR(sum[k], 1.0, 1e-5) << k;
    }
}

TEST(ErbPartitionLayout, FirstWindowsAt44100) {
    ErbPartitionLayout layout;
    ASSERT_TRUE(BuildErbPartitionLayout(44100, 1024, 2.0f, layout));
    // At bin 4 these two windows share the whole weight: 0.7138 + 0.2862 = 1. At bin 6 they give
    // 0.0935 + 0.8961 = 0.9896, and the rest comes from a later window.
    const float w0[] = {1, 1, 1, 0.9876f, 0.7138f, 0.3201f, 0.0935f, 0.0041f};
    const float w1[] = {0.0124f, 0.2862f, 0.6799f, 0.8961f, 0.7356f, 0.2611f, 0.0112f};
    ASSERT_EQ(layout.spans[0].first, 0);
    ASSERT_EQ(layout.spans[0].count, 8);
    for (int j = 0; j < 8; ++j)
        EXPECT_NEAR(layout.windows[layout.spans[0].offset + j], w0[j], 5e-5) << j;
    ASSERT_EQ(layout.spans[1].first, 3);
    ASSERT_EQ(layout.spans[1].count, 7);
    for (int j = 0; j < 7; ++j)
        EXPECT_NEAR(layout.windows[layout.spans[1].offset + j], w1[j], 5e-5) << j;
    // The last window reaches back to bin 454, below its partition's start at 474, but stops at
    // the last bin.
    EXPECT_EQ(layout.spans[19].first, 454);
    EXPECT_EQ(layout.spans[19].first + layout.spans[19].count, 513);
}

TEST(ErbPartitionLayout, FailsOnSixtyPartitionsAndOnPartitionsTooWideForTheWindowBuffer) {
    ErbPartitionLayout layout;
    EXPECT_FALSE(BuildErbPartitionLayout(44100, 1024, 0.3f, layout)); // 60+ partitions
    EXPECT_EQ(layout.count, 0);
    // Wide partitions over a long transform: more than 199 bins in one.
    EXPECT_FALSE(BuildErbPartitionLayout(8000, 8192, 12.0f, layout));
    EXPECT_FALSE(BuildErbPartitionLayout(0, 1024, 2.0f, layout));
}

TEST(ErbPartitionLayout, ConstantGainSpreadsToThatGain) {
    ErbPartitionLayout layout;
    ASSERT_TRUE(BuildErbPartitionLayout(48000, 1024, 2.0f, layout));
    // Because the windows sum to 1 at each bin, equal gains must come out as 0.37 even where
    // partitions overlap; the imaginary part becomes 0.37 * -2 = -0.74.
    std::vector<float> gains(20, 0.37f), re(513, 1.0f), im(513, -2.0f), outRe(513), outIm(513);
    SpreadPartitionGains(layout, 513, gains.data(), re.data(), im.data(), outRe.data(),
                         outIm.data());
    for (int k = 0; k < 513; ++k) {
        EXPECT_NEAR(outRe[k], 0.37f, 1e-5);
        EXPECT_NEAR(outIm[k], -0.74f, 1e-5);
    }
}

TEST(ErbPartitionLayout, StationarityOfSilenceToneAndFirstGranule) {
    ErbPartitionLayout layout;
    ASSERT_TRUE(BuildErbPartitionLayout(44100, 1024, 2.0f, layout));
    // Smoothing weight of one 576-sample granule against 50 ms: 576 / 2205 = 0.261.
    const float a = 576.0f / (44100 * 0.050f);
    std::vector<float> zero(513, 0.0f), st(20);
    {
        // First granule after set-up (previous spectrum and smoothed state at
        // 1e-10): a silent 5-bin partition gives about 1.87, one with signal
        // about 0.
        StationarityState state(513);
        std::vector<float> x(513, 1e-10f), y(513, 0.0f);
        // Bin 300 lies in partition 16 (bins 246 to 306). Its power is in the second spectrum
        // alone, so the cross term stays tiny beside the smoothed power and the result falls to
        // about 0.
        y[300] = 10.0f;
        DownmixStationarity(layout, a, x.data(), x.data(), y.data(), zero.data(), state, st.data());
        EXPECT_NEAR(st[0], 1.87f, 0.01f);
        EXPECT_LT(st[16], 0.01f);
    }
    {
        StationarityState state(513);
        // Each call scales the start values by 1 - a = 0.739, so 200 calls shrink them by about 26
        // decimal orders.
        for (int i = 0; i < 200; ++i)
            DownmixStationarity(layout, a, zero.data(), zero.data(), zero.data(), zero.data(),
                                state, st.data());
        EXPECT_FLOAT_EQ(st[3], 1.0f); // both spectra zero: exactly 1
    }
}

// The vector kernels of every instruction set this processor runs against the
// formula in double precision, over granules of random spectra.
TEST(ErbPartitionLayout, StationarityFollowsItsFormulaOnEveryTarget) {
    struct BestTargetAfterwards {
        // Done in a destructor so that the forced target is undone even when an ASSERT leaves the
        // test early.
        ~BestTargetAfterwards() { pylo::vector::ForceVectorTarget(0); }
    } restore;
    ErbPartitionLayout layout;
    ASSERT_TRUE(BuildErbPartitionLayout(48000, 1024, 2.0f, layout));
    const float a = 576.0f / (48000 * 0.050f);
    const int64_t runnable = pylo::vector::RunnableVectorTargets();
    // Walks the set bits: rest & -rest isolates the lowest and rest & (rest - 1) clears it, so
    // 1100 gives 0100, then 1000.
    for (int64_t rest = runnable; rest != 0; rest &= rest - 1) {
        const int64_t target = rest & -rest;
        pylo::vector::ForceVectorTarget(target);
        SCOPED_TRACE(hwy::TargetName(target));
        // Reseeded for each target so that all of them see the same spectra; the kernel's state
        // and the model start afresh too.
        std::mt19937 rng(5);
        std::normal_distribution<float> n(0.0f, 1.0f);
        StationarityState state(513);
        std::vector<double> prev(513, 1e-10), cur(513, 1e-10), cre(513, 1e-10), cim(513, 1e-10);
        std::vector<float> x(4 * 513), y(4 * 513), st(static_cast<size_t>(layout.count));
        for (int granule = 0; granule < 6; ++granule) {
            for (auto* v : {&x, &y})
                for (float& s : *v)
                    s = n(rng);
            DownmixStationarity(layout, a, x.data(), x.data() + 513, y.data(), y.data() + 513,
                                state, st.data());
            for (int p = 0; p < layout.count; ++p) {
                double num = 0, den = 0;
                for (int k = layout.Begin(p); k < layout.End(p); ++k) {
                    const double xr = x[k], xi = x[513 + k], yr = y[k], yi = y[513 + k];
                    const double px = xr * xr + xi * xi, py = yr * yr + yi * yi;
                    prev[k] = (1 - a) * prev[k] + a * px;
                    cur[k] = (1 - a) * cur[k] + a * py;
                    cre[k] = (1 - a) * cre[k] + a * (xr * yr + xi * yi);
                    cim[k] = (1 - a) * cim[k] + a * (xi * yr - xr * yi);
                    // Uses the averages already updated for this granule. Dividing by the larger
                    // power makes level differences count: steady in-phase spectra with amplitudes
                    // 1 and 2 give 2 / max(1, 4) = 0.5.
                    const double gamma =
                        std::sqrt(cre[k] * cre[k] + cim[k] * cim[k]) / std::max(prev[k], cur[k]);
                    num += gamma * (px + py);
                    den += px + py;
                }
                ASSERT_NEAR(st[static_cast<size_t>(p)], num / den, 1e-4)
                    << "granule " << granule << " partition " << p;
            }
        }
    }
}
