#include "sbr/SbrBandTables.h"
#include "sbr/SbrCrc.h"
#include "sbr/SbrDecoder.h"
#include "sbr/SbrPatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace mp3info;

namespace {

SbrConfig Defaults() {
    SbrConfig c;
    SbrConfigDefaults(c, 2);
    return c;
}

std::vector<int32_t> Master(const SbrBandTables& t) {
    return std::vector<int32_t>(t.master, t.master + t.numMaster + 1);
}

bool Ordered(const int32_t* v, int32_t n) {
    return std::is_sorted(v, v + n + 1);
}

bool Holds(const int32_t* v, int32_t n, int32_t value) {
    return std::find(v, v + n + 1, value) != v + n + 1;
}

// How the tables of a successful build hang together: the master table runs
// upwards from the header's start band to its stop band (with 12 bands an
// octave from a low start two edges can coincide); the high table is the
// master table from the crossover band; the low table every other high edge
// with both ends kept; the noise and limiter edges are low edges.
void ExpectConsistent(const SbrHeader& h, int32_t rate, const SbrBandTables& t) {
    const int32_t k0 = SbrStartBand(h.startFrequency, rate);
    ASSERT_EQ(t.master[0], k0);
    ASSERT_EQ(t.master[t.numMaster], SbrStopBand(h.stopFrequency, k0, rate));
    ASSERT_TRUE(Ordered(t.master, t.numMaster));
    ASSERT_EQ(t.numHigh, t.numMaster - h.crossoverBand);
    ASSERT_TRUE(std::equal(t.high, t.high + t.numHigh + 1, t.master + h.crossoverBand));
    ASSERT_EQ(t.numLow, (t.numHigh + 1) / 2);
    ASSERT_EQ(t.low[0], t.high[0]);
    ASSERT_EQ(t.low[t.numLow], t.high[t.numHigh]);
    ASSERT_TRUE(Ordered(t.low, t.numLow));
    for (int32_t i = 0; i <= t.numLow; ++i)
        ASSERT_TRUE(Holds(t.high, t.numHigh, t.low[i])) << i;
    ASSERT_EQ(t.kx, t.low[0]);
    ASSERT_EQ(t.m, t.low[t.numLow] - t.kx);
    ASSERT_GE(t.numNoise, 1);
    ASSERT_EQ(t.noise[0], t.kx);
    ASSERT_EQ(t.noise[t.numNoise], t.low[t.numLow]);
    for (int32_t i = 0; i <= t.numNoise; ++i)
        ASSERT_TRUE(Holds(t.low, t.numLow, t.noise[i])) << i;
    for (int32_t i = 0; i <= t.numLimiter; ++i)
        ASSERT_TRUE(Holds(t.low, t.numLow, t.limiter[i] + t.kx)) << i;
}

} // namespace

// The frame parser's defaults: the mode given, a CRC on every payload, and a
// set-up the decoder accepts (SbrDecoder.CreateAtCoreRates).
TEST(SbrConfig, DefaultsKeepTheModeAndRequireACrc) {
    for (int32_t mode : {1, 2}) {
        SbrConfig c;
        SbrConfigDefaults(c, mode);
        EXPECT_EQ(c.mode, mode);
    }
    // A payload whose CRC flag is clear, then zeros: the seven bits read as
    // its check do not match, so only a set-up that does not insist on a CRC
    // takes it.
    const uint8_t payload[16] = {};
    ASSERT_NE(SbrCrc7(payload, 8, 60), 0u);
    SbrConfig c = Defaults();
    pylo::bits::BitReader strict(payload, sizeof payload);
    EXPECT_FALSE(SbrCheckCrc(strict, payload, false, false, c));
    c.crcRequired = 0;
    pylo::bits::BitReader lenient(payload, sizeof payload);
    EXPECT_TRUE(SbrCheckCrc(lenient, payload, false, false, c));
}

// The initial header gives these tables at each output rate (worked by hand
// from the start/stop rules and the 10-bands-per-octave scale).
TEST(SbrBandTables, InitialHeaderAtEachOutputRate) {
    struct Case {
        int32_t rate;
        std::vector<int32_t> master;
        int32_t kx, numLow, numNoise;
    };
    const Case cases[] = {
        {44100, {17, 18, 19, 21, 23}, 17, 2, 1},
        {48000, {16, 17, 18, 19, 21}, 16, 2, 1},
    };
    for (const Case& c : cases) {
        SbrBandTables t;
        ASSERT_EQ(SbrBuildTables(SbrHeader{}, c.rate, t), 0) << c.rate;
        EXPECT_EQ(Master(t), c.master) << c.rate;
        EXPECT_EQ(t.kx, c.kx);
        EXPECT_EQ(t.numLow, c.numLow);
        EXPECT_EQ(t.numNoise, c.numNoise);
        EXPECT_EQ(t.numHigh, 4);
        ExpectConsistent(SbrHeader{}, c.rate, t);
    }
    for (int32_t rate : {16000, 22050, 24000, 32000}) {
        SbrBandTables t;
        EXPECT_EQ(SbrBuildTables(SbrHeader{}, rate, t), 0) << rate;
    }
    EXPECT_EQ(SbrStartBand(5, 16000), 29);
    EXPECT_EQ(SbrStopBand(0, 29, 16000), 48);
}

TEST(SbrBandTables, StopFieldsAndLimits) {
    EXPECT_EQ(SbrStopBand(14, 17, 44100), 34);
    EXPECT_EQ(SbrStopBand(15, 17, 44100), 51);
    EXPECT_EQ(SbrStopBand(15, 30, 44100), 64);
    SbrHeader h;
    h.stopFrequency = 14;
    SbrBandTables t;
    ASSERT_EQ(SbrBuildTables(h, 44100, t), 0);
    EXPECT_EQ(t.k2, 2 * t.k0);

    // start 0 at 48 kHz gives k0 = 11; stop 13 reaches 64: a span of 53.
    h = SbrHeader{};
    h.startFrequency = 0;
    h.stopFrequency = 13;
    const SbrBandTables before = t;
    EXPECT_NE(SbrBuildTables(h, 48000, t), 0);
    EXPECT_EQ(Master(t), Master(before)) << "a failed build keeps the old tables";
}

TEST(SbrBandTables, LinearScaleWithFortyEightBands) {
    // k0 = 16, k2 = 64 at 48 kHz: 48 one-band steps, all in the high table.
    SbrHeader h;
    h.startFrequency = 5;
    h.stopFrequency = 13;
    h.frequencyScale = 0;
    h.alterScale = 0;
    SbrBandTables t;
    ASSERT_EQ(SbrBuildTables(h, 48000, t), 0);
    EXPECT_EQ(t.numMaster, 48);
    EXPECT_EQ(t.numHigh, 48);
    EXPECT_EQ(t.high[48], 64);
    EXPECT_EQ(t.numLow, 24);
    h.crossoverBand = 7;
    ASSERT_EQ(SbrBuildTables(h, 48000, t), 0);
    EXPECT_EQ(t.numHigh, 41);
    EXPECT_EQ(t.numLow, 21);
    EXPECT_EQ(t.low[1], t.high[1]);
    EXPECT_EQ(t.low[2], t.high[3]);
}

TEST(SbrBandTables, NoiseAndLimiterCounts) {
    EXPECT_EQ(SbrNoiseBandCount(3, 10, 25), 4);
    EXPECT_EQ(SbrNoiseBandCount(0, 10, 25), 1);
    EXPECT_EQ(SbrNoiseBandCount(1, 17, 18), 1);
    EXPECT_EQ(SbrLimiterBandCount(0, 17, 23), 1);
    EXPECT_EQ(SbrLimiterBandCount(3, 8, 64), 9);
    EXPECT_EQ(SbrLimiterBandCount(3, 1, 64), 12);
}

TEST(SbrPatches, InitialHeaderAt44100) {
    SbrBandTables t;
    ASSERT_EQ(SbrBuildTables(SbrHeader{}, 44100, t), 0);
    SbrPatches p;
    ASSERT_EQ(SbrSetupPatches(t, 44100, Defaults(), 0, p), 0);
    ASSERT_EQ(p.count, 1);
    EXPECT_EQ(p.patch[0].targetStart, t.kx);
    EXPECT_EQ(p.patch[0].targetStart, 17);
    EXPECT_EQ(p.patch[0].width, 6);
    EXPECT_EQ(p.patch[0].sourceStart, 11);
}

// Every header field combination at every output rate builds or fails, and the
// patch set-up always ends.
TEST(SbrPatches, EveryHeaderEnds) {
    const SbrConfig config = Defaults();
    int built = 0;
    for (int32_t rate : {16000, 22050, 24000, 32000, 44100, 48000})
        for (int32_t start = 0; start < 16; ++start)
            for (int32_t stop = 0; stop < 16; ++stop)
                for (int32_t scale = 0; scale < 4; ++scale)
                    for (int32_t alter = 0; alter < 2; ++alter)
                        for (int32_t cross = 0; cross < 8; cross += 3) {
                            SbrHeader h;
                            h.startFrequency = start;
                            h.stopFrequency = stop;
                            h.frequencyScale = scale;
                            h.alterScale = alter;
                            h.crossoverBand = cross;
                            SbrBandTables t;
                            if (SbrBuildTables(h, rate, t) != 0)
                                continue;
                            ++built;
                            ASSERT_LE(t.numHigh, 48);
                            SCOPED_TRACE(testing::Message()
                                         << rate << " start " << start << " stop " << stop
                                         << " scale " << scale << " alter " << alter << " cross "
                                         << cross);
                            ExpectConsistent(h, rate, t);
                            for (int32_t field = 0; field < 2; ++field) {
                                SbrPatches p;
                                if (SbrSetupPatches(t, rate, config, field, p) == 0) {
                                    EXPECT_GE(p.count, 1);
                                    EXPECT_LE(p.count, SbrPatches::kMaxPatches);
                                    for (int32_t i = 0; i < p.count; ++i) {
                                        ASSERT_GT(p.patch[i].width, 0);
                                        ASSERT_GE(p.patch[i].sourceStart, config.lowestSourceBand);
                                    }
                                }
                            }
                        }
    EXPECT_GT(built, 1000);
}

TEST(SbrDecoder, CreateAtCoreRates) {
    const SbrConfig config = Defaults();
    for (int32_t rate : {32000, 44100, 48000})
        EXPECT_EQ(SbrDecoder::Create(rate, 1152, config), nullptr) << rate;
    for (int32_t rate : {8000, 11025, 12000, 16000, 22050, 24000}) {
        SbrDecoder* d = SbrDecoder::Create(rate, 576, config);
        ASSERT_NE(d, nullptr) << rate;
        EXPECT_EQ(SbrDecoder::OutputRateFactor(d), 2.0);
        EXPECT_EQ(d->slots[0].decoder->outputRate, 2 * rate);
        EXPECT_FALSE(d->slots[0].decoder->valid);
        EXPECT_EQ(d->slots[0].frame.slotHalf + d->slots[0].frame.slotHalf2, 18);
        EXPECT_EQ(SbrDecoder::OutputChannels(d, 1), 1);
        d->slots[0].frame.header.channelMode = 3;
        EXPECT_EQ(SbrDecoder::OutputChannels(d, 1), 2);
        EXPECT_EQ(SbrDecoder::OutputChannels(d, 2), 2);
        SbrDecoder::Destroy(d);
    }
    SbrConfig bad = config;
    bad.setupCheck = 60;
    EXPECT_EQ(SbrDecoder::Create(22050, 576, bad), nullptr);
    SbrDecoder::Destroy(nullptr);
}
