#include "sbr/SbrBandTables.h"
#include "sbr/SbrDecoder.h"
#include "sbr/SbrPatches.h"

#include <gtest/gtest.h>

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

} // namespace

TEST(SbrConfig, Defaults) {
    const SbrConfig c = Defaults();
    EXPECT_EQ(c.mode, 2);
    EXPECT_EQ(c.lowestSourceBand, 1);
    EXPECT_EQ(c.crcRequired, 1);
    EXPECT_EQ(c.setupCheck, 40);
    EXPECT_EQ(c.hfSetting15, 12);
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
                            for (int32_t field = 0; field < 2; ++field) {
                                SbrPatches p;
                                if (SbrSetupPatches(t, rate, config, field, p) == 0) {
                                    EXPECT_GE(p.count, 1);
                                    EXPECT_LE(p.count, SbrPatches::kMaxPatches);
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
