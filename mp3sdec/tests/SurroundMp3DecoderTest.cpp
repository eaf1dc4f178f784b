// The decoder handle with its real parts, on streams from the test-side
// frame assembler: original-length records and surround side information.
#include "mp3sdec/SurroundMp3Decoder.h"
#include "OriginalLengthStream.h"
#include "SurroundTestWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace mp3sdec {
namespace {

namespace smd = SurroundMp3Decoder;
using pylo::test::Bytes;

struct Output {
    StreamDescription primed; // after Init
    std::vector<float> samples;
    int channels = 0;
    std::vector<int> requests; // the request word after each call with samples
};

// Primes with the first 8,192 bytes and feeds the rest as the reader does.
Output DecodeStream(const Bytes& stream, int mode, bool trim, int32_t firstRequest = 1) {
    Output out;
    smd::Handle* h = nullptr;
    EXPECT_EQ(smd::Open(&h, mode), smd::kOk);
    const uint32_t primed = static_cast<uint32_t>(std::min<size_t>(stream.size(), 8192));
    EXPECT_EQ(smd::Init(h, stream.data(), primed, static_cast<uint32_t>(stream.size()), 1, 1),
              smd::kOk);
    smd::GetStreamInfo(&out.primed, h);
    out.channels = static_cast<int>(out.primed.word[StreamDescription::kOutputChannels]);
    if (trim) {
        EXPECT_EQ(smd::EnableLengthTrim(h, 1), smd::kOk);
    }
    std::vector<float> pcm(6 * 36864);
    std::vector<uint8_t> anc(4096);
    size_t offset = 0;
    int32_t request = firstRequest;
    for (int call = 0; call < 100000; ++call) {
        const int32_t count = static_cast<int32_t>(std::min<size_t>(stream.size() - offset, 4096));
        if (count == 0)
            smd::SetEndOfInput(h);
        int32_t taken = 0, samples = 0, ancCount = 0;
        const int r = smd::DecodeFrame(h, count ? stream.data() + offset : nullptr, count, &taken,
                                       pcm.data(), static_cast<int32_t>(pcm.size()), &samples,
                                       &request, 0, 0, anc.data(), 4096, &ancCount);
        if (r == smd::kEndOfStream)
            break;
        EXPECT_TRUE(r == smd::kOk || r == smd::kMissingMainData) << r;
        if (r != smd::kOk && r != smd::kMissingMainData)
            break;
        offset += static_cast<size_t>(taken);
        out.samples.insert(out.samples.end(), pcm.begin(), pcm.begin() + samples);
        if (samples > 0)
            out.requests.push_back(request);
    }
    smd::Close(&h);
    return out;
}

// MPEG-1 Layer III, 44,100 Hz stereo at 320 kbit/s: room for side information.
pylo::test::TestFrameSpec Like() {
    pylo::test::TestFrameSpec like;
    like.bitrateIndex = 14;
    return like;
}

// `frames` audible frames whose granule gains change from frame to frame,
// the first carrying `firstAncillary`.
Bytes ToneStream(int frames, const Bytes& firstAncillary) {
    Bytes stream;
    for (int f = 0; f < frames; ++f) {
        std::vector<unsigned> gains;
        for (unsigned g = 0; g < 4; ++g)
            gains.push_back(150 + (f * 7 + g * 5) % 40);
        const Bytes frame =
            pylo::test::ToneGranuleFrame(Like(), gains, f == 0 ? firstAncillary : Bytes{});
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

TEST(SurroundMp3Decoder, OriginalLengthTrimsThePlainStream) {
    const uint16_t delay = 1500;
    const uint32_t length = 20000;
    const Bytes stream = ToneStream(30, pylo::test::TestOriginalLengthRecord(delay, length));
    const Output whole = DecodeStream(stream, smd::kModePlain, false);
    ASSERT_EQ(whole.samples.size(), 30u * 1152 * 2);
    const auto loudest = std::max_element(whole.samples.begin(), whole.samples.end());
    ASSERT_GT(*loudest, 0.001f) << "the frames are heard";
    EXPECT_EQ(whole.primed.word[StreamDescription::kOriginalLength], 1u);
    const Output trimmed = DecodeStream(stream, smd::kModePlain, true);
    ASSERT_EQ(trimmed.samples.size(), size_t{length} * 2);
    EXPECT_TRUE(std::equal(trimmed.samples.begin(), trimmed.samples.end(),
                           whole.samples.begin() + delay * 2));
}

// A surround stream whose side information comes only with the first frame:
// the spatial decoder is configured at priming and every output passes its
// 576-sample delay line, upmixed or not. Whether the first output is upmixed
// (good side information, upmix requested), falls back (side information cut
// short) or is passed through (pass-through requested), the trim drops the
// delay line's latency too: the length stays exact and sample D comes first.
TEST(SurroundMp3Decoder, ConfiguredSurroundStreamIsTrimmedThroughItsDelayLine) {
    const uint16_t delay = 1200;
    const uint32_t length = 25000;
    struct Case {
        const char* name;
        size_t payloadBytes; // 0: the whole side information
        int32_t request;
    };
    const Case cases[] = {
        {"upmixed first", 0, 1}, {"fallback first", 8, 1}, {"pass-through requested", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes payload =
            pylo::test::TestSideInfo(pylo::test::TestHeader{}, pylo::test::TestLevels{});
        if (c.payloadBytes)
            payload.resize(c.payloadBytes);
        Bytes ancillary = pylo::test::TestOriginalLengthRecord(delay, length);
        const Bytes surround = pylo::test::TestSurroundFrame(payload);
        ancillary.insert(ancillary.end(), surround.begin(), surround.end());
        const Bytes stream = ToneStream(30, ancillary);

        const Output plain = DecodeStream(stream, smd::kModePlain, false);
        const Output six = DecodeStream(stream, smd::kModeSurround, true, c.request);
        EXPECT_EQ(six.primed.word[StreamDescription::kSurroundFlags], 1u) << "5.1 stream";
        ASSERT_EQ(six.channels, 6);
        ASSERT_EQ(six.samples.size(), size_t{length} * 6);
        // Past the first frame every output is the delayed stereo input.
        for (size_t i = 1152; i < length; ++i) {
            for (int c2 = 0; c2 < 2; ++c2)
                ASSERT_EQ(six.samples[i * 6 + c2], plain.samples[(delay + i) * 2 + c2]) << i;
        }
    }
}

} // namespace
} // namespace mp3sdec
