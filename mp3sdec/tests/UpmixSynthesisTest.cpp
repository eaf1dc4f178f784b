/*
 * Drives the stereo-to-six-channel upmix granule by granule and checks its tables, energies,
 * delays, fades and level smoothing against computed numbers. Each test creates its own synthesis
 * object for one sample rate, writes level indices into Levels(), then feeds interleaved stereo
 * blocks of 576 samples to UpmixGranule and measures the interleaved six-channel output. The
 * object carries state from call to call (overlap, surround delay, enable factors, level memory),
 * so granule order matters and the first granules of a run are transient. Random inputs use fixed
 * seeds, so the measured values repeat.
 */
#include "UpmixSynthesis.h"

#include "mp3ssyntax/SpatialHeader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace mp3sdec;

namespace {

constexpr int kG = 576;

// Gives every parameter row the same index, except that row 2, the low-frequency channel, gets 17
// above partition 0. Index 17 maps to 25, and 24 + 25 = 49 is the table entry holding 0, so that
// channel is silent there. Tests that want it in every band overwrite row 2 afterwards.
void SetAllLevels(UpmixSynthesis& s, int index) {
    for (int p = 0; p < 5; ++p)
        for (int b = 0; b < s.Partitions(); ++b)
            s.Levels()[p][b] = static_cast<int8_t>(p == 2 && b > 0 ? 17 : index);
}

// Runs `granules` granules of independent white noise through `s`, returns
// the energy per output channel from granule `skip` on.
std::array<double, 6> NoiseEnergies(UpmixSynthesis& s, int granules, int skip, float gain,
                                    double& inputEnergy) {
    // The fixed seed gives two calls with equal granule counts the same noise, which lets a test
    // compare their energies directly.
    std::mt19937 rng(11);
    std::normal_distribution<float> n(0.0f, 0.1f);
    std::vector<float> in(2 * kG), out(6 * kG);
    std::array<double, 6> e{};
    inputEnergy = 0;
    for (int g = 0; g < granules; ++g) {
        for (float& v : in)
            v = n(rng);
        s.UpmixGranule(in.data(), out.data(), gain);
        // Skipped granules still run through the synthesis, because they fill its overlap and
        // delay memories. With skip = 4, 2304 samples pass, more than the 576 + 1296 of the
        // longest default latency used here.
        if (g < skip)
            continue;
        for (int i = 0; i < kG; ++i) {
            for (int ch = 0; ch < 6; ++ch)
                e[ch] += double(out[i * 6 + ch]) * out[i * 6 + ch];
            inputEnergy += double(in[2 * i]) * in[2 * i] + double(in[2 * i + 1]) * in[2 * i + 1];
        }
    }
    return e;
}

} // namespace

TEST(UpmixSynthesis, TablesWindowAndConstants) {
    const LevelTables& t = UpmixLevelTables();
    EXPECT_FLOAT_EQ(t.levels[24], 1.0f);
    // The level table is indexed by decibels plus 24: entry 0 is -24 dB, entry 24 is 0 dB, entry
    // 33 is +9 dB and entry 48 is +24 dB.
    EXPECT_NEAR(t.levels[0], std::pow(10.0, -24.0 / 20), 1e-7);
    EXPECT_NEAR(t.levels[48], std::pow(10.0, 24.0 / 20), 1e-5);
    EXPECT_NEAR(t.levels[33], std::pow(10.0, 9.0 / 20), 1e-6);
    EXPECT_EQ(t.levels[49], 0.0f);
    for (int i = 0; i <= 16; ++i)
        EXPECT_EQ(t.indexToDb[i], 3 * (i - 8)) << i;
    EXPECT_EQ(t.indexToDb[17], 25);

    const std::vector<float> w = BuildUpmixWindow();
    // 1024 = 448 rising + 128 flat + 448 falling samples. With a hop of 576, just the two
    // 448-sample slopes overlap, and entry 224 is halfway up the sine rise.
    ASSERT_EQ(w.size(), 1024u);
    EXPECT_EQ(w[0], 0.0f);
    EXPECT_EQ(w[448], 1.0f);
    EXPECT_EQ(w[575], 1.0f);
    EXPECT_NEAR(w[224], std::sin(3.141592654 / 4), 1e-7);
    // Overlapping halves at hop 576: w^2 of one frame plus w^2 of the next is 1.
    for (int i = 0; i < 448; ++i)
        EXPECT_NEAR(double(w[576 + i]) * w[576 + i] + double(w[i]) * w[i], 1.0, 1e-6) << i;

    struct Rate {
        int rate;
        float a, c;
        double e;
        uint32_t delay, maxDelay;
    };
    // Expected values follow from the granule length and rate: a is 20 x 576 / rate and c is a
    // tenth of it. The default delay is 27 ms rounded down (44.1 x 27 = 1190.7 gives 1190) and the
    // maximum is 30 ms (1323).
    for (const Rate& r : {Rate{44100, 0.2612245f, 0.02612245f, 0.7003338, 1190, 1323},
                          Rate{48000, 0.24f, 0.024f, 0.6434316, 1296, 1440}}) {
        auto s = UpmixSynthesis::Create(r.rate);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Partitions(), 20);
        EXPECT_FLOAT_EQ(s->StationarityCoefficient(), r.a);
        EXPECT_FLOAT_EQ(s->LevelSmoothingCoefficient(), r.c);
        EXPECT_NEAR(s->EnableDecay(), r.e, 1e-7);
        EXPECT_EQ(s->SurroundDelay(0), r.delay);
        EXPECT_EQ(s->SurroundDelay(1), r.delay);
        EXPECT_EQ(s->MaxSurroundDelay(), r.maxDelay);
        // 100 ms is above the 30 ms limit and is clamped, while 0 is a valid delay and must not
        // fall back to the default. The two surround channels are set independently.
        s->ApplySurroundDelays(100, 0);
        EXPECT_EQ(s->SurroundDelay(0), r.maxDelay);
        EXPECT_EQ(s->SurroundDelay(1), 0u);
        // The largest 32-bit value must clamp as well, whatever the conversion from milliseconds
        // to samples does on the way.
        s->ApplySurroundDelays(0xFFFFFFFFu, 27);
        EXPECT_EQ(s->SurroundDelay(0), r.maxDelay);
        EXPECT_EQ(s->SurroundDelay(1), r.delay);
    }
}

TEST(UpmixSynthesis, SilenceGivesSilence) {
    auto s = UpmixSynthesis::Create(44100);
    SetAllLevels(*s, 8);
    // The output starts at 1.0, so a sample that UpmixGranule fails to write shows up as an error.
    std::vector<float> in(2 * kG, 0.0f), out(6 * kG, 1.0f);
    for (int g = 0; g < 4; ++g) {
        s->UpmixGranule(in.data(), out.data(), 0.63f);
        for (float v : out)
            ASSERT_EQ(v, 0.0f);
    }
}

TEST(UpmixSynthesis, CentrePlusNineDecibelsTakesItsShareOfTheEnergy) {
    auto s = UpmixSynthesis::Create(44100);
    SetAllLevels(*s, 8);
    for (int b = 0; b < s->Partitions(); ++b) {
        // Index 11 means 3 x (11 - 8) = 9 dB, a power of 10^0.9 = 7.943. The five other channels
        // at 0 dB add 1 each, which makes the total 12.943.
        s->Levels()[1][b] = 11; // centre +9 dB
        s->Levels()[2][b] = 8;  // every other index 8, low-frequency included
    }
    double input = 0;
    const auto e = NoiseEnergies(*s, 60, 4, 0.63f, input);
    double total = 0;
    for (double v : e)
        total += v;
    // Centre 7.943 / 12.943 (61.4 %), every other channel 1 / 12.943 (7.7 %).
    EXPECT_NEAR(e[2] / total, 7.943 / 12.943, 0.015);
    for (int ch : {0, 1, 3, 4, 5})
        EXPECT_NEAR(e[ch] / total, 1.0 / 12.943, 0.006) << ch;
    // The gain divides the amplitude, so the total energy is the input energy over 0.63^2, about
    // 2.52 times as much.
    EXPECT_NEAR(total / (input / (0.63 * 0.63)), 1.0, 0.05);
}

TEST(UpmixSynthesis, CentredLevelsSplitTheDownmixPowerEvenly) {
    auto s = UpmixSynthesis::Create(48000);
    SetAllLevels(*s, 8);
    for (int b = 0; b < s->Partitions(); ++b)
        s->Levels()[2][b] = 8; // the low-frequency channel in every band here
    double input = 0;
    const auto e = NoiseEnergies(*s, 60, 4, 0.63f, input);
    // Six channels together carry the downmix power divided by 0.63^2.
    double total = 0;
    for (int ch = 0; ch < 6; ++ch) {
        EXPECT_NEAR(e[ch] / (input / (0.63 * 0.63) / 6), 1.0, 0.08) << ch;
        total += e[ch];
    }
    EXPECT_NEAR(total / (input / (0.63 * 0.63)), 1.0, 0.05);
    // Unity gain scales every normalisation by 0.63.
    auto unity = UpmixSynthesis::Create(48000);
    SetAllLevels(*unity, 8);
    for (int b = 0; b < unity->Partitions(); ++b)
        unity->Levels()[2][b] = 8;
    const auto u = NoiseEnergies(*unity, 60, 4, 1.0f, input);
    // Both runs draw the same noise, so the ratio of one channel's energies is the squared gain
    // ratio, 0.397.
    EXPECT_NEAR(u[0] / e[0], 0.63 * 0.63, 0.02);
}

TEST(UpmixSynthesis, LatencyIs576SamplesPlusTheSurroundDelay) {
    for (uint32_t ms : {27u, 0u}) {
        auto s = UpmixSynthesis::Create(44100);
        SetAllLevels(*s, 8);
        for (int b = 0; b < s->Partitions(); ++b)
            s->Levels()[2][b] = 8;
        // The delay must be set before the first granule and read back afterwards, since the
        // expected peak position uses the count in samples.
        s->ApplySurroundDelays(ms, ms);
        const uint32_t d = s->SurroundDelay(0);
        // An impulse in both channels at sample 1000 of the input.
        const int at = 1000, granules = 8;
        std::vector<float> in(2 * kG), out(6 * kG);
        std::array<int, 6> peak{};
        std::array<float, 6> peakValue{};
        for (int g = 0; g < granules; ++g) {
            std::fill(in.begin(), in.end(), 0.0f);
            // Sample 1000 lies in granule 1 at position 424, so the undelayed peak is due at 1576,
            // in granule 2. With 1190 samples of delay the surround peak comes at 2766, in granule
            // 4, well inside the eight granules run.
            if (at / kG == g)
                in[2 * (at % kG)] = in[2 * (at % kG) + 1] = 1.0f;
            s->UpmixGranule(in.data(), out.data(), 0.63f);
            if (g == 0) {
                for (int i = 0; i < 128 * 6; ++i)
                    ASSERT_EQ(out[i], 0.0f); // the first call's first 128 samples
            }
            for (int i = 0; i < kG; ++i)
                for (int ch = 0; ch < 6; ++ch)
                    if (std::fabs(out[i * 6 + ch]) > peakValue[ch]) {
                        peakValue[ch] = std::fabs(out[i * 6 + ch]);
                        peak[ch] = g * kG + i;
                    }
        }
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(peak[ch], at + 576) << ch;
        for (int ch = 4; ch < 6; ++ch)
            EXPECT_EQ(peak[ch], at + 576 + static_cast<int>(d)) << ch << " delay " << d;
    }
}

TEST(UpmixSynthesis, DisabledChannelFadesAndComesBackAtOnce) {
    auto s = UpmixSynthesis::Create(44100);
    SetAllLevels(*s, 8);
    std::mt19937 rng(2);
    std::normal_distribution<float> n(0.0f, 0.1f);
    std::vector<float> in(2 * kG), out(6 * kG);
    // Feeds one granule of fresh noise and returns the energy of output channel 1, the channel
    // being switched. That channel has no surround delay, so its energy shows the fade directly.
    auto run = [&] {
        for (float& v : in)
            v = n(rng);
        s->UpmixGranule(in.data(), out.data(), 0.63f);
        double e = 0;
        for (int i = 0; i < kG; ++i)
            e += double(out[i * 6 + 1]) * out[i * 6 + 1];
        return e;
    };
    for (int g = 0; g < 4; ++g)
        run();
    s->SetEnableTarget(1, 0.0f);
    std::vector<double> energy;
    for (int g = 0; g < 22; ++g)
        energy.push_back(run());
    // energy[18] belongs to the 19th granule after the switch. The next factor, 0.7003^20 =
    // 0.0008, is below 0.001 and becomes exactly 0, but energy[19] still holds the overlap of the
    // granule before and is left unchecked.
    EXPECT_GT(energy[18], 0.0); // factor 0.7003^19 is still above 0.001
    EXPECT_EQ(energy[20], 0.0); // 0 from the 20th granule on, its overlap tail gone
    EXPECT_EQ(energy[21], 0.0);
    s->SetEnableTarget(1, 1.0f);
    // One granule passes before the check, so sound is required from the second granule after
    // enabling.
    run();
    EXPECT_GT(run(), 0.0);
}

TEST(UpmixSynthesis, OutputStaysFiniteAndBoundedForEveryParameterValue) {
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> level(0, 17), flag(0, 1), gainIndex(0, 127);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int rate : {44100, 48000}) {
        auto s = UpmixSynthesis::Create(rate);
        std::vector<float> in(2 * kG), out(6 * kG);
        float largest = 0;
        for (int g = 0; g < 300; ++g) {
            // The first 100 granules mix random indices, 17 included. Later ones use one index
            // from 0 to 16 everywhere; as 17 and 4 have no common factor, 200 granules pair each
            // of these indices with each of the four signals.
            for (int p = 0; p < 5; ++p)
                for (int b = 0; b < s->Partitions(); ++b)
                    s->Levels()[p][b] = static_cast<int8_t>(g < 100 ? level(rng) : (g % 17));
            for (int ch = 0; ch < 6; ++ch)
                s->SetEnableTarget(ch, float(flag(rng)));
            const int kind = g % 4;
            // In the opposite-channel signal, left and right cancel exactly, so their sum has no
            // energy while each channel is at full scale.
            for (int i = 0; i < 2 * kG; ++i)
                in[i] = kind == 0   ? u(rng)                            // noise
                        : kind == 1 ? ((i / 2 / 40) % 2 ? 1.0f : -1.0f) // square
                        : kind == 2 ? (i % 2 ? 1.0f : -1.0f)            // opposite channels
                                    : (i == 0 ? 1.0f : 0.0f);           // impulse
            s->UpmixGranule(in.data(), out.data(), mp3s::GainFromIndex(gainIndex(rng)));
            for (float v : out) {
                ASSERT_TRUE(std::isfinite(v));
                largest = std::max(largest, std::fabs(v));
            }
        }
        // Levels reach +24 dB, a factor of 15.8, so the bound sits far above full scale and
        // catches runaway values, not mere loudness.
        EXPECT_LT(largest, 64.0f);
    }
}

TEST(UpmixSynthesis, SteadyToneIsStationaryAndSmoothsTheLevels) {
    auto s = UpmixSynthesis::Create(44100);
    SetAllLevels(*s, 8);
    std::vector<float> in(2 * kG), out(6 * kG);
    std::mt19937 rng(4);
    std::normal_distribution<float> n(0.0f, 0.01f);
    // The sample counter runs on across granules, keeping the tone's phase continuous; a jump at
    // each granule would disturb the stationarity being measured.
    long t = 0;
    auto granule = [&] {
        for (int i = 0; i < kG; ++i, ++t) {
            const float tone = 0.5f * std::sin(2 * 3.14159265f * 1000.0f * t / 44100.0f);
            in[2 * i] = tone + n(rng);
            in[2 * i + 1] = tone + n(rng);
        }
        s->UpmixGranule(in.data(), out.data(), 0.63f);
    };
    // Partition 5 (bins 19 to 23) holds the 1 kHz tone.
    const float expected[] = {0.0f, 0.47f, 0.74f, 0.84f, 0.90f};
    for (float e : expected) {
        granule();
        EXPECT_NEAR(s->Stationarity(5), e, 0.06f);
    }
    for (int g = 0; g < 3; ++g)
        granule();
    EXPECT_NEAR(s->Stationarity(5), 0.96f, 0.02f);
    EXPECT_LT(s->Stationarity(15), 0.8f); // noise only up there
    // Centre to +24 dB: the tone's partition follows with coefficient c, the
    // noise partitions at once.
    for (int b = 0; b < s->Partitions(); ++b)
        s->Levels()[1][b] = 16;
    granule();
    // The memory starts at 0 dB and moves by c x (target - memory). Index 16 is +24 dB, so the
    // first step gives 24 x 0.02612 = 0.627. The centre is row 1 of Levels() but output channel 2
    // in LevelMemory.
    EXPECT_NEAR(s->LevelMemory(2, 5), 24.0f * s->LevelSmoothingCoefficient(), 1e-4f);
    EXPECT_FLOAT_EQ(s->LevelMemory(2, 15), 24.0f);
    granule();
    const float c = s->LevelSmoothingCoefficient();
    // The second step adds 0.97388 x 0.627, for about 1.2375.
    EXPECT_NEAR(s->LevelMemory(2, 5), 24.0f * c + (1 - c) * 24.0f * c, 1e-4f);
}
