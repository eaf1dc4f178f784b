/*
 * Compares the core's output with mpg123 on streams made by lame, at sampling rates of MPEG-1, 2
 * and 2.5. Each case is encoded to a file, decoded once by the peer and once by DecodeAll, and
 * then held against the peer in format, length and sample error.
 */
#include "CoreTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace coretest;

namespace {

struct PeerCase {
    const char* name;
    unsigned rate;
    unsigned channels;
    const char* lameArgs;
};

class PeerAccuracy : public ::testing::TestWithParam<PeerCase> {};

} // namespace

// Encoder-made streams decode within the ISO full-accuracy limits of the
// peer decoder's float output.
TEST_P(PeerAccuracy, WithinFullAccuracyOfPeer) {
    const PeerCase c = GetParam();
    // lame's -t leaves out its info frame, which one decoder could play and another skip,
    // upsetting the comparison of sample counts.
    const std::string mp3 =
        pylo::test::LameFile({std::string("peer_") + c.name, std::string("-t ") + c.lameArgs, 2.0,
                              c.rate, c.channels, kNoiseAndTone});
    ASSERT_FALSE(mp3.empty());
    const PeerDecode peer = DecodeWithMpg123(mp3);
    ASSERT_FALSE(peer.samples.empty());
    // Chunks of 1000 bytes do not line up with the frame lengths, so frames are also split between
    // two inputs.
    const Decoded ours = DecodeAll(ReadFileBytesOrEmpty(mp3), 1000);
    EXPECT_EQ(ours.channels, static_cast<unsigned>(peer.channels));
    EXPECT_EQ(ours.sampleRate, static_cast<unsigned>(peer.rate));
    EXPECT_EQ(ours.pcm.size(), peer.samples.size());
    for (const auto& [word, count] : ours.statuses)
        EXPECT_FALSE(pylo::mp3core::IsFrameStatus(word)) << std::hex << word;
    const SampleDifference d = Difference(ours.pcm, peer.samples);
    // Without this check an empty comparison could pass the two error limits below.
    EXPECT_GT(d.compared, 0u);
    // The limits are about 8.8e-6 for the rms error and 6.1e-5 for the largest single difference.
    EXPECT_LT(d.rms, std::pow(2.0, -15) / std::sqrt(12.0)) << c.name;
    EXPECT_LT(d.max, std::pow(2.0, -14)) << c.name;
}

// Each name becomes part of the test name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Encoder, PeerAccuracy,
                         ::testing::Values(PeerCase{"m1_stereo_128", 44100, 2, "-m s -b 128"},
                                           PeerCase{"m1_joint_320", 44100, 2, "-m j -b 320"},
                                           PeerCase{"m1_joint_32k_low", 32000, 2, "-m j -b 40"},
                                           PeerCase{"m1_dual_192", 48000, 2, "-m d -b 192"},
                                           PeerCase{"m1_mono_64", 44100, 1, "-m m -b 64"},
                                           PeerCase{"m1_vbr_v2", 44100, 2, "-V 2"},
                                           PeerCase{"m2_joint_64", 22050, 2, "-m j -b 64"},
                                           PeerCase{"m2_mono_vbr", 16000, 1, "-V 5"},
                                           PeerCase{"m2_stereo_160", 24000, 2, "-m s -b 160"},
                                           PeerCase{"m25_mono_8", 8000, 1, "-m m -b 8"},
                                           PeerCase{"m25_joint_vbr", 11025, 2, "-V 4"},
                                           PeerCase{"m25_stereo_64", 12000, 2, "-m s -b 64"}),
                         [](const auto& info) { return std::string(info.param.name); });
