// The frame driver: one surround frame and a stereo downmix per 1,152-sample
// frame of 5.1 input, read back through the decoder, and the calls it
// refuses.
#include "SpatialEncoder.h"
#include "SideInfoReadBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace pylo::mp3senc;
using pylo::mp3senc::test::ReadBackValues;
using pylo::mp3senc::test::SideInfoReadBack;

namespace {

constexpr size_t kFrame = 1152;
constexpr size_t kRoom = 89;

// Independent white noise per channel at the given level against the left.
std::vector<float> NoiseFrame(std::mt19937& rng, const float (&gain)[6]) {
    std::normal_distribution<float> dist(0.0f, 3000.0f);
    std::vector<float> x(6 * kFrame);
    for (size_t i = 0; i < kFrame; ++i)
        for (size_t c = 0; c < 6; ++c)
            x[6 * i + c] = gain[c] * dist(rng);
    return x;
}

struct Output {
    uint8_t frame[kRoom + 16];
    size_t frameLength = 0;
    std::vector<float> downmix = std::vector<float>(2 * kFrame);
    size_t downmixCount = 0;
};

int Encode(SpatialEncoder& e, const std::vector<float>& in, Output& out, uint32_t rate = 44100,
           size_t room = kRoom, size_t count = 6 * kFrame) {
    return e.EncodeFrame(in.data(), count, rate, 6, 2, 0, 1105, out.frame, room, &out.frameLength,
                         out.downmix.data(), &out.downmixCount);
}

} // namespace

TEST(SpatialEncoder, CreateAndClose) {
    std::unique_ptr<SpatialEncoder> e;
    EXPECT_EQ(SpatialEncoder::Close(e), -1);
    ASSERT_EQ(SpatialEncoder::Create(e), 0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Delay(), 0u);
    EXPECT_EQ(SpatialEncoder::Close(e), 0);
    EXPECT_FALSE(e);
}

TEST(SpatialEncoder, ConfigureTakesAtMostThreeBlocksOfCoreDelay) {
    std::unique_ptr<SpatialEncoder> e;
    ASSERT_EQ(SpatialEncoder::Create(e), 0);
    EXPECT_EQ(e->Configure(44100, 6, 2, 1729, 0), 0);
    EXPECT_EQ(e->Configure(44100, 6, 2, 1105, 1), 0); // only mode 0 is built
    EXPECT_EQ(e->Delay(), 0u);
    ASSERT_EQ(e->Configure(44100, 6, 2, 1728, 0), 1);
    EXPECT_EQ(e->Delay(), 1024u);
    // LAME's delay: S = 2, P = 47.
    ASSERT_EQ(e->Configure(48000, 6, 2, 1105, 0), 1);
    EXPECT_EQ(e->Delay(), 1024u + 47u);
}

TEST(SpatialEncoder, EveryFrameReadsBackAndLevelsFollowTheSource) {
    // Right -6 dB, centre -3 dB, left surround -12 dB, right surround -18 dB
    // against the left (LFE broadband, of which only band 0 counts).
    const float gain[6] = {1.0f, 0.5f, 0.7071f, 1.0f, 0.25f, 0.125f};
    const int expected[5] = {6, 7, -1, 4, 2}; // level index = 8 + dB / 3
    for (uint32_t rate : {44100u, 48000u}) {
        std::unique_ptr<SpatialEncoder> e;
        ASSERT_EQ(SpatialEncoder::Create(e), 0);
        // Configured on first use.
        std::mt19937 rng(rate);
        SideInfoReadBack reader(rate, 20);
        std::vector<std::vector<int>> seen(5);
        for (int f = 0; f < 40; ++f) {
            Output out;
            ASSERT_EQ(Encode(*e, NoiseFrame(rng, gain), out, rate), 1) << f;
            EXPECT_EQ(e->Delay(), 1024u + 47u);
            ASSERT_EQ(out.downmixCount, 2 * kFrame);
            ASSERT_LE(out.frameLength, kRoom);
            ReadBackValues got;
            ASSERT_EQ(reader.Read(out.frame, out.frameLength, got), "") << f;
            if (f == 0) {
                // S = 2: the first frame carries the zeroed slots.
                for (int t = 0; t < 2; ++t)
                    for (int ch = 0; ch < 6; ++ch)
                        EXPECT_EQ(got.enable[t][ch], 0);
                EXPECT_EQ(got.level[0][0][0], 0);
            }
            if (f < 4)
                continue;
            for (int t = 0; t < 2; ++t) {
                for (int ch = 0; ch < 6; ++ch)
                    EXPECT_EQ(got.enable[t][ch], 1) << f;
                for (int p = 0; p < 5; ++p)
                    for (int b = 1; b < 20 && p != 2; ++b)
                        seen[size_t(p)].push_back(got.level[t][p][b]);
            }
        }
        for (int p = 0; p < 5; ++p) {
            if (p == 2)
                continue;
            auto& v = seen[size_t(p)];
            std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
            EXPECT_NEAR(v[v.size() / 2], expected[p], 1) << rate << " channel " << p;
        }
    }
}

TEST(SpatialEncoder, RefusedFramesFailWithoutThrowing) {
    std::mt19937 rng(1);
    const float gain[6] = {1, 1, 1, 1, 1, 1};
    const std::vector<float> in = NoiseFrame(rng, gain);
    Output out;
    std::unique_ptr<SpatialEncoder> e;
    ASSERT_EQ(SpatialEncoder::Create(e), 0);
    ASSERT_EQ(e->Configure(44100, 6, 2, 1105, 0), 1);
    EXPECT_EQ(Encode(*e, in, out, 44100, kRoom, 6 * kFrame - 6), 0); // not a whole frame
    EXPECT_EQ(Encode(*e, in, out, 48000), 0);                        // not the configured rate
    EXPECT_EQ(Encode(*e, in, out, 44100, 8), 0);                     // no room for the frame
    EXPECT_EQ(Encode(*e, in, out), 1);

    // Configured for anything but six channels to a stereo core: no frames.
    ASSERT_EQ(e->Configure(44100, 2, 2, 1105, 0), 1);
    EXPECT_EQ(e->EncodeFrame(in.data(), 2 * kFrame, 44100, 2, 2, 0, 1105, out.frame, kRoom,
                             &out.frameLength, out.downmix.data(), &out.downmixCount),
              0);
}
