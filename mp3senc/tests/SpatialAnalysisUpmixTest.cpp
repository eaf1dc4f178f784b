// The analysis against the decoder's upmix: levels quantised in 3 dB steps as
// the side information carries them, parameters held back the blocks the
// core delay takes, and the downmix delayed by that core delay.
#include "SpatialAnalysis.h"

#include "UpmixSynthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

using namespace pylo::mp3senc;

namespace {

constexpr unsigned kBlock = kSpatialBlockLength;
constexpr uint32_t kRate = 44100;

struct Upmixed {
    std::vector<float> out; // six interleaved channels
    uint32_t latency = 0;   // core delay + analysis delay (the upmix's 576 included)
};

Upmixed RoundTrip(const std::vector<float>& source, unsigned blocks, uint32_t coreDelay) {
    Upmixed r;
    auto analysis = SpatialAnalysis::Create(kRate, coreDelay);
    auto upmix = mp3sdec::UpmixSynthesis::Create(kRate);
    if (!analysis || !upmix)
        return r;
    upmix->ApplySurroundDelays(0, 0);
    r.latency = coreDelay + analysis->Delay();
    std::vector<float> downmix((blocks * kBlock + coreDelay) * 2, 0.0f);
    // Parameters wait for the core's audio; the slots start with 0 dB levels
    // and every channel enabled.
    SpatialBlockParameters start;
    start.bandCount = analysis->ParameterBands();
    start.enableFlags.fill(1);
    std::deque<SpatialBlockParameters> slots(analysis->DelayBlocks(), start);
    r.out.assign(blocks * kBlock * kSpatialChannels, 0.0f);
    for (unsigned b = 0; b < blocks; ++b) {
        SpatialBlockParameters p;
        EXPECT_TRUE(analysis->AnalyseBlock(&source[b * kBlock * kSpatialChannels],
                                           &downmix[(b * kBlock + coreDelay) * 2], p));
        slots.push_back(p);
        const SpatialBlockParameters use = slots.front();
        slots.pop_front();
        mp3sdec::GranuleLevels& levels = upmix->Levels();
        for (unsigned c = 0; c < kSpatialLevelChannels; ++c)
            for (unsigned band = 0; band < use.bandCount; ++band) {
                const long index = std::lround(use.levelDiff[c][band] / 3.0f) + 8;
                const bool lfeAbove = c + 1 == kSpatialLfeChannel && band > 0;
                levels[c][band] = static_cast<int8_t>(lfeAbove ? 17 : std::clamp(index, 0L, 16L));
            }
        for (unsigned c = 0; c < kSpatialChannels; ++c)
            upmix->SetEnableTarget(static_cast<int>(c), use.enableFlags[c] ? 1.0f : 0.0f);
        upmix->UpmixGranule(&downmix[b * kBlock * 2], &r.out[b * kBlock * kSpatialChannels], 0.63f);
    }
    return r;
}

} // namespace

// A tone burst on each channel in turn comes back on that channel, well
// above the others, and at the delay the analysis reports.
TEST(SpatialAnalysisUpmix, BurstReturnsOnItsChannelAtTheReportedDelay) {
    constexpr unsigned kBlocks = 140;
    constexpr size_t kAt = 40000, kLength = 882;
    const double pi = std::acos(-1.0);
    for (uint32_t coreDelay : {0u, 1105u}) {
        for (unsigned burst = 0; burst < kSpatialChannels; ++burst) {
            const double hz = burst == kSpatialLfeChannel ? 80.0 : 2000.0;
            std::vector<float> source(kBlocks * kBlock * kSpatialChannels, 0.0f);
            for (size_t i = 0; i < kLength; ++i)
                source[(kAt + i) * kSpatialChannels + burst] =
                    static_cast<float>(10000.0 * (0.5 - 0.5 * std::cos(2.0 * pi * i / kLength)) *
                                       std::sin(2.0 * pi * hz * i / kRate));
            const Upmixed r = RoundTrip(source, kBlocks, coreDelay);
            ASSERT_FALSE(r.out.empty());
            double energy[kSpatialChannels] = {};
            double moment = 0.0;
            for (size_t i = 0; i < kBlocks * kBlock; ++i)
                for (unsigned c = 0; c < kSpatialChannels; ++c) {
                    const double v = r.out[i * kSpatialChannels + c];
                    energy[c] += v * v;
                    if (c == burst)
                        moment += v * v * static_cast<double>(i);
                }
            for (unsigned c = 0; c < kSpatialChannels; ++c) {
                if (c == burst)
                    continue;
                EXPECT_GT(10.0 * std::log10(energy[burst] / (energy[c] + 1e-30)), 25.0)
                    << "burst " << burst << " channel " << c << " core delay " << coreDelay;
            }
            const double centre = moment / energy[burst];
            EXPECT_NEAR(centre - (kAt + kLength / 2.0), r.latency, 8.0)
                << "burst " << burst << " core delay " << coreDelay;
        }
    }
}
