#include "SpatialAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using namespace pylo::mp3senc;

namespace {

constexpr unsigned kBlock = kSpatialBlockLength;

// Drives an analysis block by block with six channels of one source each and
// collects the downmix stream.
struct Driver {
    std::unique_ptr<SpatialAnalysis> analysis;
    std::vector<float> downmix; // interleaved stereo, all blocks so far
    SpatialBlockParameters parameters;

    explicit Driver(uint32_t rate, uint32_t coreDelay = 0)
        : analysis(SpatialAnalysis::Create(rate, coreDelay)) {}

    // `source(channel, sample index)` on the 16-bit scale.
    void Run(unsigned blocks, const std::function<float(unsigned, size_t)>& source) {
        std::vector<float> in(kSpatialChannels * kBlock), out(kSpatialDownmixChannels * kBlock);
        for (unsigned b = 0; b < blocks; ++b) {
            const size_t start = downmix.size() / kSpatialDownmixChannels;
            for (unsigned i = 0; i < kBlock; ++i)
                for (unsigned c = 0; c < kSpatialChannels; ++c)
                    in[kSpatialChannels * i + c] = source(c, start + i);
            ASSERT_TRUE(analysis->AnalyseBlock(in.data(), out.data(), parameters));
            downmix.insert(downmix.end(), out.begin(), out.end());
        }
    }
    float Downmix(unsigned d, size_t i) const { return downmix[kSpatialDownmixChannels * i + d]; }
};

// Independent white noise per channel, fixed seeds.
struct Noise {
    std::vector<std::vector<float>> channels;
    Noise(size_t length, float amplitude) {
        for (unsigned c = 0; c < kSpatialChannels; ++c) {
            std::mt19937 gen(1234 + c);
            std::normal_distribution<float> dist(0.0f, amplitude);
            std::vector<float> x(length);
            for (float& v : x)
                v = dist(gen);
            channels.push_back(std::move(x));
        }
    }
    float operator()(unsigned c, size_t i) const { return channels[c][i]; }
};

} // namespace

TEST(SpatialAnalysis, PartitionsAtTheCoreRates) {
    struct Case {
        uint32_t rate;
        unsigned gainBands;
        std::vector<int> ends;
    };
    const Case cases[] = {
        {44100, 86, {5,  8,   11,  14,  19,  24,  31,  40,  51,  64,
                     81, 101, 127, 159, 198, 246, 307, 382, 474, 513}},
        {48000, 87, {5,  7,  10,  13,  17,  22,  29,  37,  47,  59,
                     74, 93, 117, 146, 182, 226, 282, 351, 436, 513}},
    };
    for (const Case& c : cases) {
        auto a = SpatialAnalysis::Create(c.rate, 0);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->GainBands(), c.gainBands) << c.rate;
        ASSERT_EQ(a->ParameterBands(), c.ends.size()) << c.rate;
        for (unsigned b = 0; b < c.ends.size(); ++b)
            EXPECT_EQ(a->ParameterBandEnd(b), c.ends[b]) << c.rate << " band " << b;
    }
    auto low = SpatialAnalysis::Create(32000, 0);
    ASSERT_TRUE(low);
    EXPECT_EQ(low->ParameterBands(), 18u);
}

TEST(SpatialAnalysis, AlignmentFillAndDelayFollowTheCoreDelay) {
    struct Case {
        uint32_t coreDelay;
        uint32_t fill;
        unsigned blocks;
    };
    const Case cases[] = {{0, 0, 0}, {576, 0, 1}, {577, 575, 2}, {1105, 47, 2}, {1728, 0, 3}};
    for (const Case& c : cases) {
        auto a = SpatialAnalysis::Create(44100, c.coreDelay);
        ASSERT_TRUE(a) << c.coreDelay;
        EXPECT_EQ(a->AlignmentFill(), c.fill) << c.coreDelay;
        EXPECT_EQ(a->DelayBlocks(), c.blocks) << c.coreDelay;
        EXPECT_EQ(a->Delay(), 1024 + c.fill) << c.coreDelay;
    }
    // More than three blocks of core delay do not fit the parameter slots.
    EXPECT_FALSE(SpatialAnalysis::Create(44100, 1729));
    EXPECT_FALSE(SpatialAnalysis::Create(44100, 1105 + 1152));
    EXPECT_FALSE(SpatialAnalysis::Create(0, 0));
    // Rates far from the core's either set up or fail cleanly; what sets up
    // analyses a block.
    for (uint32_t rate : {1u, 8000u, 96000u, 192000u, 0xFFFFFFFFu}) {
        auto odd = SpatialAnalysis::Create(rate, 0);
        if (!odd)
            continue;
        std::vector<float> in(kSpatialChannels * kBlock, 100.0f), out(2 * kBlock);
        SpatialBlockParameters p;
        EXPECT_TRUE(odd->AnalyseBlock(in.data(), out.data(), p)) << rate;
        EXPECT_GE(odd->ParameterBands(), 1u) << rate;
    }
}

TEST(SpatialAnalysis, SilenceGivesFlatLevelsEnabledChannelsAndSilentDownmix) {
    Driver d(44100);
    d.Run(3, [](unsigned, size_t) { return 0.0f; });
    const SpatialBlockParameters& p = d.parameters;
    ASSERT_EQ(p.bandCount, 20u);
    for (unsigned ch = 0; ch < kSpatialLevelChannels; ++ch)
        for (unsigned b = 0; b < p.bandCount; ++b)
            EXPECT_EQ(p.levelDiff[ch][b], 0.0f);
    // The 1e-20 in the denominator against four floored powers: 4/5.
    for (unsigned b = 0; b < p.bandCount; ++b)
        EXPECT_NEAR(p.coherence[b], 0.8f, 1e-6f);
    for (unsigned ch = 0; ch < kSpatialChannels; ++ch)
        EXPECT_EQ(p.enableFlags[ch], 1);
    for (float v : d.downmix)
        EXPECT_EQ(v, 0.0f);
    for (unsigned g = 0; g < d.analysis->GainBands(); ++g)
        EXPECT_EQ(d.analysis->DownmixGain(0, g), 1.0f);
}

// The left channel alone: every other channel sits on the floor 24 dB under
// it, only the left stays enabled, and the left downmix is 0.63 x left,
// trailing the input by Delay() - 576 samples (with a fill of P the buffers
// hold N + P samples: the longest fill shows an overrun under the sanitizer).
TEST(SpatialAnalysis, LeftOnlyGivesFloorLevelsAndAScaledDelayedLeft) {
    for (uint32_t coreDelay : {0u, 1105u, 577u}) {
        Driver d(44100, coreDelay);
        const Noise noise(40 * kBlock, 3000.0f);
        d.Run(40, [&](unsigned c, size_t i) { return c == 0 ? noise(0, i) : 0.0f; });
        const SpatialBlockParameters& p = d.parameters;
        for (unsigned ch = 0; ch < kSpatialLevelChannels; ++ch)
            for (unsigned b = 0; b < p.bandCount; ++b)
                EXPECT_FLOAT_EQ(p.levelDiff[ch][b], -24.0f) << ch << " " << b;
        EXPECT_EQ(p.enableFlags[0], 1);
        for (unsigned ch = 1; ch < kSpatialChannels; ++ch)
            EXPECT_EQ(p.enableFlags[ch], 0) << ch;
        // A pair with a silent second channel is fully coherent.
        for (unsigned b = 0; b < p.bandCount; ++b)
            EXPECT_NEAR(p.coherence[b], 1.0f, 1e-4f);

        const size_t lag = d.analysis->Delay() - kBlock;
        EXPECT_EQ(lag, 448 + d.analysis->AlignmentFill());
        double err = 0.0, ref = 0.0;
        for (size_t i = lag + 2 * kBlock; i < 40 * kBlock; ++i) {
            const double want = 0.63 * noise(0, i - lag);
            err = std::max(err, std::fabs(d.Downmix(0, i) - want));
            ref = std::max(ref, std::fabs(want));
            ASSERT_EQ(d.Downmix(1, i), 0.0f) << i;
        }
        EXPECT_LT(err, 1e-4 * ref) << coreDelay;
    }
}

// Identical left, right and centre add coherently in both downmix channels:
// (0.63 + 0.44)^2 P against the target (0.63^2 + 0.44^2) P, a band gain of
// 0.718 before smoothing; the smoothed gain closes the gap by 1 - a2 per
// block (a2 = one block over 80 ms).
TEST(SpatialAnalysis, CoherentFrontsGetTheEnergyGainApproachedGeometrically) {
    const float target = std::sqrt(0.5905f / 1.1449f);
    EXPECT_NEAR(target, 0.718f, 5e-4f);
    struct Case {
        uint32_t rate;
        double step;
    };
    for (const Case& c : {Case{44100, 0.8367347}, Case{48000, 0.85}}) {
        Driver d(c.rate);
        const Noise noise(60 * kBlock, 2000.0f);
        std::vector<std::vector<float>> gains; // per block, gain band 10 of both channels
        for (unsigned b = 0; b < 60; ++b) {
            d.Run(1, [&](unsigned ch, size_t i) { return ch <= 2 ? noise(0, i) : 0.0f; });
            gains.push_back({d.analysis->DownmixGain(0, 10), d.analysis->DownmixGain(1, 10)});
        }
        for (unsigned b = 0; b < 6; ++b) {
            const double before = b == 0 ? 1.0 : gains[b - 1][0];
            EXPECT_NEAR((gains[b][0] - target) / (before - target), c.step, 1e-4) << b;
        }
        for (unsigned g = 0; g < d.analysis->GainBands(); ++g) {
            EXPECT_NEAR(d.analysis->DownmixGain(0, g), target, 1e-3f) << g;
            EXPECT_NEAR(d.analysis->DownmixGain(1, g), target, 1e-3f) << g;
        }
        for (unsigned b = 0; b < d.parameters.bandCount; ++b) {
            EXPECT_NEAR(d.parameters.levelDiff[0][b], 0.0f, 1e-4f); // right
            EXPECT_NEAR(d.parameters.levelDiff[1][b], 0.0f, 1e-4f); // centre
        }
    }
}

TEST(SpatialAnalysis, CancellingInputsGetTheCappedGain) {
    Driver d(44100);
    const Noise noise(80 * kBlock, 2000.0f);
    d.Run(80, [&](unsigned c, size_t i) {
        return c == 0 ? noise(0, i) : c == 4 ? -noise(0, i) : 0.0f;
    });
    for (unsigned g = 0; g < d.analysis->GainBands(); ++g) {
        EXPECT_NEAR(d.analysis->DownmixGain(0, g), 1.9952623f, 1e-5f) << g;
        EXPECT_EQ(d.analysis->DownmixGain(1, g), 1.0f) << g; // silent: target 0
    }
    // Equal levels, opposite phase: the pair is fully coherent.
    for (unsigned b = 0; b < d.parameters.bandCount; ++b) {
        EXPECT_NEAR(d.parameters.levelDiff[3][b], 0.0f, 1e-4f);
        EXPECT_NEAR(d.parameters.coherence[b], 1.0f, 1e-3f);
    }
}

// The low-frequency channel counts only in parameter band 0: above it the
// level is the clip value and nothing of it reaches the downmix.
TEST(SpatialAnalysis, LowFrequencyChannelIsZeroedAboveTheFirstBand) {
    Driver d(44100);
    const Noise noise(30 * kBlock, 3000.0f);
    const double pi = std::acos(-1.0);
    const auto tone = [&](size_t i) {
        return static_cast<float>(8000.0 * std::sin(2.0 * pi * 3000.0 * i / 44100.0));
    };
    // The left's noise plus a tone above band 0: in band 0 the same as the left.
    d.Run(30, [&](unsigned c, size_t i) {
        return c == 0 ? noise(0, i) : c == kSpatialLfeChannel ? noise(0, i) + tone(i) : 0.0f;
    });
    const auto& lfe = d.parameters.levelDiff[kSpatialLfeChannel - 1];
    EXPECT_NEAR(lfe[0], 0.0f, 0.01f);
    for (unsigned b = 1; b < d.parameters.bandCount; ++b)
        EXPECT_FLOAT_EQ(lfe[b], -24.0f) << b;

    // Tone alone on the low-frequency channel: once past its onset the
    // downmix holds only the window's leakage into band 0.
    Driver toneOnly(44100);
    toneOnly.Run(10,
                 [&](unsigned c, size_t i) { return c == kSpatialLfeChannel ? tone(i) : 0.0f; });
    for (size_t i = 3 * kBlock; i < 10 * kBlock; ++i)
        EXPECT_LT(std::fabs(toneOnly.Downmix(0, i)), 0.1f) << i;
}

// Stationary independent noise at known levels per channel gives those
// levels against the left channel in every band, averaged over blocks.
TEST(SpatialAnalysis, LevelDifferencesFollowTheChannelLevels) {
    const float levelsDb[kSpatialChannels] = {0.0f, -3.0f, -6.0f, -2.0f, -10.0f, -15.0f};
    for (uint32_t rate : {44100u, 48000u}) {
        constexpr unsigned kBlocks = 800, kWarmUp = 4;
        Driver d(rate, 1105);
        const Noise noise(kBlocks * kBlock, 3000.0f);
        std::vector<std::vector<double>> mean(kSpatialLevelChannels,
                                              std::vector<double>(kMaxParameterBands, 0.0));
        for (unsigned b = 0; b < kBlocks; ++b) {
            d.Run(1, [&](unsigned c, size_t i) {
                return noise(c, i) * std::pow(10.0f, levelsDb[c] / 20.0f);
            });
            if (b < kWarmUp)
                continue;
            for (unsigned ch = 0; ch < kSpatialLevelChannels; ++ch)
                for (unsigned band = 0; band < d.parameters.bandCount; ++band)
                    mean[ch][band] += d.parameters.levelDiff[ch][band] / (kBlocks - kWarmUp);
        }
        for (unsigned ch = 0; ch < kSpatialLevelChannels; ++ch) {
            const unsigned bands = ch + 1 == kSpatialLfeChannel ? 1 : d.parameters.bandCount;
            for (unsigned band = 0; band < bands; ++band) {
                // Narrow bands scatter more from block to block.
                const int width = d.analysis->ParameterBandEnd(band) -
                                  (band == 0 ? 0 : d.analysis->ParameterBandEnd(band - 1));
                EXPECT_NEAR(mean[ch][band], levelsDb[ch + 1], width < 10 ? 1.0 : 0.3)
                    << rate << " channel " << ch + 1 << " band " << band;
            }
        }
        // Independent channels: little coherence once the estimates settle.
        for (unsigned band = 0; band < d.parameters.bandCount; ++band)
            EXPECT_LT(d.parameters.coherence[band], 0.5f) << band;
        for (unsigned ch = 0; ch < kSpatialChannels; ++ch)
            EXPECT_EQ(d.parameters.enableFlags[ch], 1);
    }
}

TEST(SpatialAnalysis, IdenticalPairIsCoherentFromTheFirstBlock) {
    Driver d(48000);
    const Noise noise(kBlock, 3000.0f);
    d.Run(1, [&](unsigned c, size_t i) { return c == 1 || c == 5 ? noise(1, i) : 0.0f; });
    for (unsigned b = 0; b < d.parameters.bandCount; ++b)
        EXPECT_NEAR(d.parameters.coherence[b], 1.0f, 1e-4f) << b;
}

// Samples that no signal has (not finite, or far past full scale) are taken
// as silence or clipped: the analysis goes on with finite results.
TEST(SpatialAnalysis, InputBeyondAnySignalKeepsTheResultsFinite) {
    Driver d(44100);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Noise noise(20 * kBlock, 3000.0f);
    d.Run(20, [&](unsigned c, size_t i) {
        if (i == 700)
            return c % 3 == 0 ? nan : c % 3 == 1 ? inf : 3e38f;
        return noise(c, i);
    });
    for (float v : d.downmix)
        ASSERT_TRUE(std::isfinite(v));
    for (unsigned b = 0; b < d.parameters.bandCount; ++b) {
        ASSERT_TRUE(std::isfinite(d.parameters.coherence[b]));
        for (unsigned ch = 0; ch < kSpatialLevelChannels; ++ch)
            ASSERT_TRUE(std::isfinite(d.parameters.levelDiff[ch][b]));
    }
    for (unsigned g = 0; g < d.analysis->GainBands(); ++g)
        EXPECT_TRUE(std::isfinite(d.analysis->DownmixGain(0, g)));
}
