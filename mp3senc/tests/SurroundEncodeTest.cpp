// 5.1 through the encoder handle: six channels reported, the spatial path's
// delay in the totals and the record, a stereo stream the peers decode, and in
// every frame's ancillary data one valid surround frame (behind the record in
// the first frame).
#include "EncoderTestSupport.h"
#include "HandleRunner.h"
#include "OriginalLengthRecord.h"
#include "SpatialDecoder.h"
#include "ZeroedSurroundFrame.h"
#include "mp3ssyntax/SurroundFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace pylo::mp3senc {
namespace {

constexpr uint32_t kCoreDelay = 1105;    // the core's encoder delay and the synthesis's
constexpr uint32_t kSpatialDelay = 1071; // transform length and the fill up to two blocks
constexpr uint32_t kUpmixBlock = 576;

// Dense noise at full level on every channel: the core packs it tightly, so
// the first frame has the least room left for the record and side information.
std::vector<float> LoudNoise(size_t frames) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> level(-0.99f, 0.99f);
    std::vector<float> pcm(frames * 6);
    for (auto& v : pcm)
        v = level(random);
    return pcm;
}

struct SurroundCase {
    const char* name;
    uint32_t inputRate, bitrate;
    int quality;
    bool noise;
    bool leadFrame = false; // the first frame has no room for the record
};

class SurroundEncode : public testing::TestWithParam<SurroundCase> {};

TEST_P(SurroundEncode, EveryFrameCarriesOneSurroundFrame) {
    const SurroundCase& c = GetParam();
    const size_t frames = c.inputRate * 6 / 10;
    const auto pcm = c.noise ? LoudNoise(frames) : test::MusicLike(c.inputRate, 6, frames, 8);
    test::HandleSettings s;
    s.inputRate = c.inputRate;
    s.channels = 6;
    s.bitrate = c.bitrate;
    s.quality = c.quality;
    const auto run = test::RunHandle(s, pcm);
    ASSERT_EQ(run.openResult, 0);
    ASSERT_EQ(run.setupResult, 0);
    ASSERT_TRUE(run.encodeOk);
    ASSERT_TRUE(run.havePatch);
    EXPECT_EQ(run.info.channels, 6u);
    EXPECT_EQ(run.info.coreOutputChannels, 2u);

    // The converter's delay aside, what is left is the core's, the spatial
    // path's and, when the record needed one, a lead frame.
    const bool converted = run.info.outputRate != c.inputRate;
    const uint32_t base = kCoreDelay + kSpatialDelay;
    ASSERT_GE(run.info.totalDelay, base);
    const uint32_t lead = run.info.totalDelay - base;
    if (!converted) {
        EXPECT_TRUE(lead == 0 || lead == 1152) << lead;
    }
    if (c.leadFrame) {
        EXPECT_EQ(lead, 1152u); // the lead frame's own surround frame is checked below
    }
    EXPECT_EQ(run.patch.delay, run.info.totalDelay - kUpmixBlock);
    EXPECT_EQ(run.patch.length, uint32_t(frames * double(run.info.outputRate) / c.inputRate + 0.5));

    const auto runs = test::AncillaryRuns(run.patched);
    ASSERT_GT(runs.size(), 20u);
    for (size_t i = 0; i < runs.size(); ++i) {
        const size_t at = i == 0 ? kOriginalLengthRecordSize : 0;
        ASSERT_GT(runs[i].size(), at) << "frame " << i;
        const auto length = mp3s::SurroundFrameLengthAt(runs[i].data(), runs[i].size(), at);
        ASSERT_TRUE(length.has_value()) << "frame " << i;
        EXPECT_TRUE(std::all_of(runs[i].begin() + at + *length, runs[i].end(),
                                [](uint8_t b) { return b == 0; }))
            << "frame " << i;
    }

    const auto decoded = test::DecodeWithMpg123(run.patched);
    EXPECT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.channels, 2);
    EXPECT_GE(decoded.Frames(), size_t{run.patch.delay} + run.patch.length);
    EXPECT_EQ(test::FfmpegComplaints(run.patched), "");
}

const SurroundCase kSurroundCases[] = {
    {"Cbr128At44k", 44100, 128000, 0, false},   {"Cbr320At48k", 48000, 320000, 0, false},
    {"Cbr192From32k", 32000, 192000, 0, false}, {"Vbr1At44k", 44100, 0, 1, false},
    {"Vbr4At48k", 48000, 0, 4, false},          {"Cbr128NoiseAt44k", 44100, 128000, 0, true, true},
    {"Vbr4NoiseAt44k", 44100, 0, 4, true},
};

INSTANTIATE_TEST_SUITE_P(Table, SurroundEncode, testing::ValuesIn(kSurroundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lead frame's surround frame fits the ancillary budget, and the decoder
// takes it as side information: configured for the upmix, not falling back,
// so the frames after it go through the same delay line as without a lead.
TEST(SurroundEncode, LeadFrameConfiguresTheDecoder) {
    const std::vector<uint8_t> zeroed = ZeroedSurroundFrame();
    ASSERT_FALSE(zeroed.empty());
    EXPECT_LE(zeroed.size(), 89u);
    for (uint32_t rate : {44100u, 48000u}) {
        SCOPED_TRACE(rate);
        std::unique_ptr<mp3sdec::SpatialDecoder> decoder;
        ASSERT_EQ(mp3sdec::SpatialDecoder::Create(decoder, 6), 0);
        std::vector<uint8_t> rest(zeroed.size());
        size_t restCount = 0;
        ASSERT_EQ(decoder->FindSurroundFrame(zeroed.data(), zeroed.size(), rest.data(), rest.size(),
                                             &restCount),
                  0);
        EXPECT_EQ(restCount, 0u);
        ASSERT_EQ(decoder->Configure(rate, 2), 0);
        EXPECT_EQ(decoder->GetInfo().configuredType, mp3sdec::kTypeStereoUpmix);
        const std::vector<float> silence(2 * 1152, 0.0f);
        std::vector<float> out(6 * 1152);
        size_t outCount = 0, ancillaryCount = 0;
        std::vector<uint8_t> ancillaryOut(zeroed.size());
        ASSERT_EQ(decoder->DecodeFrame(silence.data(), silence.size(), zeroed.data(), zeroed.size(),
                                       out.data(), out.size(), &outCount, mp3sdec::kTypeStereoUpmix,
                                       false, false, ancillaryOut.data(), ancillaryOut.size(),
                                       &ancillaryCount),
                  0);
        EXPECT_EQ(outCount, out.size());
        EXPECT_EQ(decoder->GetInfo().lastFrameType, mp3sdec::kTypeStereoUpmix);
    }
}

} // namespace
} // namespace pylo::mp3senc
