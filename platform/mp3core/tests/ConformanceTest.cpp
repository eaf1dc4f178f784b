#include "CoreTestUtil.h"
#include "TestPaths.h"
#include "pylo/vector/VectorTarget.h"

#include <hwy/targets.h>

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

// Matches the stream against its 16-bit reference within one step and with at
// least 96 dB PSNR.
void ExpectMatchesReference(const ConformanceCase& c) {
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
    ::testing::Test::RecordProperty("psnr", std::to_string(psnr));
}

const ConformanceCase kStreams[] = {{"l3-compl", 1, 48000},     {"l3-he_32khz", 1, 32000},
                                    {"l3-he_44khz", 1, 44100},  {"l3-he_48khz", 1, 48000},
                                    {"l3-hecommon", 2, 44100},  {"l3-si", 1, 44100},
                                    {"l3-si_block", 1, 44100},  {"l3-si_huff", 1, 44100},
                                    {"l3-sin1k0db", 2, 44100},  {"M2L3_bitrate_16_all", 1, 16000},
                                    {"M2L3_compl24", 1, 24000}, {"M2L3_noise", 2, 22050}};

} // namespace

// Every accepted conformance stream matches its reference.
TEST_P(Conformance, MatchesReference) {
    ExpectMatchesReference(GetParam());
}

// The vector kernels of every instruction set this processor runs, the
// portable baseline included, decode every stream within the same limits.
TEST(ConformanceEveryTarget, MatchesReference) {
    struct BestTargetAfterwards {
        ~BestTargetAfterwards() { pylo::vector::ForceVectorTarget(0); }
    } restore;
    const int64_t runnable = pylo::vector::RunnableVectorTargets();
    EXPECT_NE(runnable & HWY_STATIC_TARGET, 0);
    for (int64_t rest = runnable; rest != 0; rest &= rest - 1) {
        const int64_t target = rest & -rest;
        pylo::vector::ForceVectorTarget(target);
        ASSERT_EQ(pylo::vector::VectorTarget(), target);
        SCOPED_TRACE(hwy::TargetName(target));
        for (const ConformanceCase& c : kStreams)
            ExpectMatchesReference(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, Conformance, ::testing::ValuesIn(kStreams), [](const auto& info) {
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
