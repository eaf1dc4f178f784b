// The side-information coder against the decoder: every frame is found by
// the decoder's frame search (CRC-12 included) and its parameter parser reads
// back exactly the level and coherence indices the quantiser produced, S
// blocks late, with zeros in the first S sets.
#include "SideInfoCoder.h"
#include "SideInfoReadBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace pylo::mp3senc;
using pylo::mp3senc::test::ReadBackValues;
using pylo::mp3senc::test::SideInfoReadBack;

namespace {

constexpr unsigned kBands = 20;
constexpr size_t kFrameRoom = 89; // ancillary room of one frame at 44,100 and 48,000 Hz

// The quantisers as the format states them, kept apart from the coder's.
int Step(double v, int levels) {
    return v < 0 ? 0 : std::min(levels - 1, static_cast<int>(std::trunc(v)));
}
int FineLevel(float db) {
    return Step(db / 3.0 + 8.5, 17);
}
int CoarseLevel(float db) {
    return Step(db / 6.0 + 4.5, 9);
}
int CoherenceIndex(float c) {
    return Step(c * 7.0 + 0.5, 8);
}

// Blocks of several kinds: near 0 dB (so the levels fit the budget with their
// LSBs), smooth walks, anything in -30..30 dB, runs of one value.
SpatialBlockParameters RandomBlock(std::mt19937& rng, int style) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    SpatialBlockParameters p;
    p.bandCount = kBands;
    for (auto& f : p.enableFlags)
        f = unit(rng) < 0.8f;
    for (auto& channel : p.levelDiff) {
        float walk = 60 * unit(rng) - 30;
        for (unsigned b = 0; b < kBands; ++b) {
            switch (style) {
            case 0:
                channel[b] = unit(rng) < 0.9f ? 2.8f * unit(rng) - 1.4f : 12 * unit(rng) - 6;
                break;
            case 1:
                walk = std::clamp(walk + 8 * unit(rng) - 4, -30.0f, 30.0f);
                channel[b] = walk;
                break;
            case 2:
                channel[b] = 60 * unit(rng) - 30;
                break;
            default:
                channel[b] = walk;
            }
        }
    }
    float c = unit(rng);
    for (unsigned b = 0; b < kBands; ++b) {
        c = style == 2 ? 1.4f * unit(rng) - 0.2f
                       : std::clamp(c + 0.2f * unit(rng) - 0.1f, 0.f, 1.f);
        p.coherence[b] = c;
    }
    return p;
}

void ExpectFrameCarries(const ReadBackValues& got, const SentParameters& sent,
                        const SpatialBlockParameters* blocks[2], const char* where) {
    for (int t = 0; t < 2; ++t) {
        const SpatialBlockParameters* block = blocks[t];
        for (int p = 0; p < 5; ++p)
            for (int b = 0; b < (p == 2 ? 1 : int(kBands)); ++b) {
                int expected = 0;
                if (block) {
                    const float db = block->levelDiff[p][b];
                    expected = sent.coarseLevels ? 2 * CoarseLevel(db) : FineLevel(db);
                }
                ASSERT_EQ(got.level[t][p][b], expected)
                    << where << " set " << t << " ch " << p << " band " << b;
            }
        for (unsigned b = 0; b < kBands; ++b)
            ASSERT_EQ(got.coherence[t][b], block ? CoherenceIndex(block->coherence[b]) : 0)
                << where << " set " << t << " band " << b;
        for (int ch = 0; ch < 6; ++ch)
            ASSERT_EQ(got.enable[t][ch], block ? block->enableFlags[ch] : 0) << where;
    }
}

} // namespace

TEST(SideInfoCoder, DecoderReadsBackEveryQuantisedBlockAfterTheCoreDelay) {
    struct Case {
        uint32_t rate;
        unsigned late; // blocks of core delay
    };
    const Case cases[] = {{44100, 0}, {44100, 2}, {48000, 1}, {48000, 3}};
    std::mt19937 rng(11);
    int coarseFrames = 0;
    int fineFrames = 0;
    for (const Case& c : cases) {
        auto coder = SideInfoCoder::Create(c.rate, kBands, c.late);
        ASSERT_TRUE(coder);
        const int late = static_cast<int>(c.late);
        SideInfoReadBack reader(c.rate, kBands);
        std::vector<SpatialBlockParameters> blocks;
        for (int frame = 0; frame < 80; ++frame) {
            for (unsigned b = 0; b < 2; ++b) {
                blocks.push_back(RandomBlock(rng, (frame + (frame % 5 == 0 ? int(b) : 0)) % 4));
                ASSERT_TRUE(coder->QuantiseBlock(b, blocks.back()));
            }
            uint8_t bytes[kFrameRoom];
            const size_t length = coder->WriteFrame(bytes, sizeof bytes);
            ASSERT_GT(length, 4u);
            // The encoder's 12 head bits, then the first channel-enable flags.
            EXPECT_EQ(bytes[4], 0x60);
            EXPECT_EQ(bytes[5] >> 4, 3);
            ReadBackValues got;
            ASSERT_EQ(reader.Read(bytes, length, got), "") << c.rate << " frame " << frame;
            const SpatialBlockParameters* carried[2];
            for (int t = 0; t < 2; ++t) {
                const int j = 2 * frame + t - late;
                carried[t] = j < 0 ? nullptr : &blocks[static_cast<size_t>(j)];
            }
            const SentParameters& sent = coder->LastSent();
            ExpectFrameCarries(got, sent, carried, "frame");
            if (HasFatalFailure())
                return;
            (sent.coarseLevels ? coarseFrames : fineFrames)++;
        }
    }
    // Both the LSB pass and the coarse second pass were exercised.
    EXPECT_GT(coarseFrames, 40);
    EXPECT_GT(fineFrames, 40);
}

TEST(SideInfoCoder, WorstCaseFillsTheWholeAncillaryRoom) {
    // Levels jumping between the clip values from band to band and between
    // the blocks, coherence jumping between 0 and 1: every channel goes as
    // direct values, the levels coarse.
    SpatialBlockParameters blocks[2];
    for (int k = 0; k < 2; ++k) {
        blocks[k].bandCount = kBands;
        blocks[k].enableFlags = {1, 1, 1, 1, 1, 1};
        for (auto& channel : blocks[k].levelDiff)
            for (unsigned b = 0; b < kBands; ++b)
                channel[b] = (b + k) % 2 ? 24.0f : -24.0f;
        for (unsigned b = 0; b < kBands; ++b)
            blocks[k].coherence[b] = (b + k) % 2 ? 1.0f : 0.0f;
    }
    auto coder = SideInfoCoder::Create(44100, kBands, 0);
    ASSERT_TRUE(coder);
    for (unsigned k = 0; k < 2; ++k)
        ASSERT_TRUE(coder->QuantiseBlock(k, blocks[k]));
    // One byte short: the frame fails (no exception) and the slots stay.
    uint8_t bytes[kFrameRoom + 8];
    EXPECT_EQ(coder->WriteFrame(bytes, kFrameRoom - 1), 0u);
    const size_t length = coder->WriteFrame(bytes, sizeof bytes);
    // 12 head bits; levels: 12 enable flags, F0, 5 direct flags, four
    // channels of 40 nine-level values (128 bits each) and the low-frequency
    // channel's two (7 bits), 2 LSB flags; coherence: F0, direct flag and 40
    // three-bit values.
    EXPECT_EQ(coder->LastSent().payloadBits, 12u + 539u + 122u);
    EXPECT_TRUE(coder->LastSent().coarseLevels);
    EXPECT_EQ(length, kFrameRoom);
    EXPECT_EQ(bytes[1] & 0x0F, 89 >> 4);
    EXPECT_EQ(bytes[2] >> 4, 89 & 0x0F);
    ReadBackValues got;
    SideInfoReadBack reader(44100, kBands);
    ASSERT_EQ(reader.Read(bytes, length, got), "");
    const SpatialBlockParameters* carried[2] = {&blocks[0], &blocks[1]};
    ExpectFrameCarries(got, coder->LastSent(), carried, "worst case");
}

TEST(SideInfoCoder, RefusesWhatItCannotCarry) {
    EXPECT_TRUE(SideInfoCoder::Create(44100, kBands, 3));
    EXPECT_FALSE(SideInfoCoder::Create(44100, kBands, 4)); // more than the slots hold
    EXPECT_FALSE(SideInfoCoder::Create(44100, 0, 0));
    EXPECT_FALSE(SideInfoCoder::Create(44100, 26, 0));
    EXPECT_FALSE(SideInfoCoder::Create(0, kBands, 0));
    EXPECT_EQ(SideInfoCoder::Create(44100, kBands, 0)->LevelBudget(), 261u);
    EXPECT_EQ(SideInfoCoder::Create(48000, kBands, 0)->LevelBudget(), 240u);

    auto coder = SideInfoCoder::Create(48000, kBands, 0);
    SpatialBlockParameters p;
    p.bandCount = kBands - 1;
    EXPECT_FALSE(coder->QuantiseBlock(0, p));
    p.bandCount = kBands;
    EXPECT_FALSE(coder->QuantiseBlock(2, p));
    uint8_t bytes[4];
    EXPECT_EQ(coder->WriteFrame(bytes, sizeof bytes), 0u);
}

TEST(SideInfoCoder, QuantisersClampAndRoundAtTheStepEdges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        float value;
        int fine, coarse;
    };
    const Row rows[] = {{0.0f, 8, 4},   {1.4f, 8, 4},   {1.5f, 9, 4},   {-1.5f, 8, 4},
                        {-1.6f, 7, 4},  {3.0f, 9, 5},   {24.0f, 16, 8}, {-24.0f, 0, 0},
                        {-25.4f, 0, 0}, {40.0f, 16, 8}, {inf, 16, 8},   {-inf, 0, 0},
                        {nan, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(QuantiseBipolar(r.value, 17, 24.0f), r.fine) << r.value;
        EXPECT_EQ(QuantiseBipolar(r.value, 9, 24.0f), r.coarse) << r.value;
    }
    const float coherence[] = {-0.5f, 0.0f, 0.07f, 0.0715f, 0.5f, 0.93f, 1.0f, 2.0f, nan};
    const int index[] = {0, 0, 0, 1, 4, 7, 7, 7, 0};
    for (size_t i = 0; i < std::size(coherence); ++i)
        EXPECT_EQ(QuantiseUnipolar(coherence[i], 8, 1.0f), index[i]) << coherence[i];
}
