#include "CoreTestUtil.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace coretest;

namespace {

struct ConformanceCase {
    const char* name;
    unsigned channels;
    unsigned rate;
};

class Conformance : public ::testing::TestWithParam<ConformanceCase> {};

} // namespace

// Every accepted conformance stream matches its 16-bit reference within one
// step and with at least 96 dB PSNR.
TEST_P(Conformance, MatchesReference) {
    const ConformanceCase c = GetParam();
    const std::string base = pylo::test::ConformanceDir() + "/" + c.name;
    const auto bits = ReadFileBytesOrEmpty(base + ".bit");
    const auto pcm = ReadFileBytesOrEmpty(base + ".pcm");
    ASSERT_FALSE(bits.empty());
    ASSERT_FALSE(pcm.empty());
    std::vector<float> ref(pcm.size() / 2); // 16-bit values are exact in float
    for (size_t i = 0; i < ref.size(); ++i)
        ref[i] = static_cast<int16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8) / 32768.0f;
    const Decoded d = DecodeAll(bits);
    EXPECT_EQ(d.sampleRate, c.rate);
    // The references are 16-bit: they leave out the frames whose main data is
    // missing at the start and may stop one frame before the end. Frames keep
    // their own channel count, as in the references.
    const size_t samples = c.rate >= 32000 ? 1152u : 576u;
    std::vector<float> ours;
    size_t offset = 0;
    bool leading = true;
    for (size_t f = 0; f < d.frameStatus.size(); ++f) {
        const size_t n = samples * d.frameChannels[f];
        leading = leading && d.frameStatus[f] == pylo::mp3core::status::kMainDataMissing;
        for (size_t i = 0; i < n && !leading; ++i)
            ours.push_back(std::clamp(d.pcm[offset + i], -1.0f, 32767.0f / 32768.0f));
        offset += n;
    }
    const size_t lastFrame = samples * (d.frameChannels.empty() ? 1 : d.frameChannels.back());
    EXPECT_TRUE(ours.size() == ref.size() || ours.size() == ref.size() + lastFrame)
        << ours.size() << " vs " << ref.size();
    const SampleDifference diff = Difference(ours, ref);
    const double psnr = diff.rms > 0 ? 20 * std::log10(1.0 / diff.rms) : 200;
    EXPECT_GE(psnr, 96.0) << c.name;
    EXPECT_LE(diff.max * 32768.0, 1.0 + 1e-6) << c.name;
    EXPECT_EQ(d.statuses.count(pylo::mp3core::status::kCrcError), 0u);
    RecordProperty("psnr", std::to_string(psnr));
}

INSTANTIATE_TEST_SUITE_P(
    Streams, Conformance,
    ::testing::Values(
        ConformanceCase{"l3-compl", 1, 48000}, ConformanceCase{"l3-he_32khz", 1, 32000},
        ConformanceCase{"l3-he_44khz", 1, 44100}, ConformanceCase{"l3-he_48khz", 1, 48000},
        ConformanceCase{"l3-hecommon", 2, 44100}, ConformanceCase{"l3-si", 1, 44100},
        ConformanceCase{"l3-si_block", 1, 44100}, ConformanceCase{"l3-si_huff", 1, 44100},
        ConformanceCase{"l3-sin1k0db", 2, 44100}, ConformanceCase{"M2L3_bitrate_16_all", 1, 16000},
        ConformanceCase{"M2L3_compl24", 1, 24000}, ConformanceCase{"M2L3_noise", 2, 22050}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '-')
                ch = '_';
        return n;
    });

// Free format is refused: nothing is decoded and the stream ends cleanly.
TEST(ConformanceRefused, FreeFormatDecodesNothing) {
    const auto bits = ReadFileBytesOrEmpty(pylo::test::ConformanceDir() + "/l3-he_free.bit");
    ASSERT_FALSE(bits.empty());
    const Decoded d = DecodeAll(bits);
    EXPECT_EQ(d.frames, 0u);
}
