// The frame writer re-lays the core's granule data into frames of its own: the
// decode of its frames must equal, sample for sample, the decode of the core
// library's own frames for the same input.
#include "AncillaryBudget.h"
#include "EncoderTestSupport.h"
#include "Layer3EncoderCore.h"
#include "OriginalLengthRecord.h"

#include <cmath>
#include <gtest/gtest.h>
#include <lame/lame.h>

namespace pylo::mp3senc {
namespace {

// One parameter set for both encoders. With a bitrate of 0, vbrLevel takes over; a nonzero bitrate
// includes the ancillary share, and an ancillaryBitrate of 0 means that no payload is queued.
struct CoreCase {
    const char* name;
    uint32_t rate;
    unsigned channels;
    uint32_t bitrate; // 0: VBR
    float vbrLevel;
    bool record;
    uint32_t ancillaryBitrate;
};

CoreConfig ConfigFor(const CoreCase& c) {
    CoreConfig k;
    k.outputRate = c.rate;
    k.bitrate = c.bitrate;
    k.inputChannels = k.outputChannels = c.channels;
    // Half the output rate caps the bandwidth: 22,050 Hz gives 11,025, while 44,100 Hz keeps
    // 16,000.
    k.bandwidthHz = std::min(16000.0f, c.rate / 2.0f);
    k.vbr = c.bitrate == 0;
    k.vbrLevel = c.vbrLevel;
    k.ancillaryBitrate = c.ancillaryBitrate;
    return k;
}

// LAME's float input is on the 16-bit scale, so the test audio's peak of 0.7 becomes about 22,938.
std::vector<float> Scaled(std::vector<float> x) {
    for (auto& v : x)
        v *= 32768.0f;
    return x;
}

// The same settings straight through the core library, frames as it writes them.
std::vector<uint8_t> LameOwnFrames(const CoreCase& c, const std::vector<float>& pcm,
                                   int& encoderDelay) {
    lame_global_flags* g = lame_init();
    lame_set_in_samplerate(g, c.rate);
    lame_set_out_samplerate(g, c.rate);
    lame_set_num_channels(g, c.channels);
    lame_set_mode(g, c.channels == 1 ? MONO : JOINT_STEREO);
    const float bw = std::min(16000.0f, c.rate / 2.0f);
    // Minus one turns LAME's low-pass off where the bandwidth already reaches half the rate, as at
    // 32,000 Hz.
    lame_set_lowpassfreq(g, bw < c.rate / 2.0f ? static_cast<int>(bw) : -1);
    // Tags would put something other than encoded audio into the reference stream.
    lame_set_bWriteVbrTag(g, 0);
    lame_set_write_id3tag_automatic(g, 0);
    if (c.bitrate == 0) {
        lame_set_VBR(g, vbr_default);
        lame_set_VBR_quality(g, c.vbrLevel);
        if (c.ancillaryBitrate)
            lame_set_VBR_max_bitrate_kbps(g, 256);
    } else if (c.ancillaryBitrate) {
        lame_set_free_format(g, 1);
        // The ancillary share comes off the total and the rest is cut to whole kbit/s: 192,000 -
        // 27,257 = 164,743 gives 164. That is no standard Layer III rate, hence free format.
        lame_set_brate(g, static_cast<int>((c.bitrate - c.ancillaryBitrate) / 1000));
    } else {
        lame_set_brate(g, static_cast<int>(c.bitrate / 1000));
    }
    EXPECT_GE(lame_init_params(g), 0);
    encoderDelay = lame_get_encoder_delay(g);
    const size_t frames = pcm.size() / c.channels;
    std::vector<float> l(frames), r(frames);
    for (size_t i = 0; i < frames; ++i) {
        l[i] = pcm[i * c.channels];
        // For mono this is the same index as for l, so both buffers hold the same samples.
        r[i] = pcm[i * c.channels + c.channels - 1];
    }
    std::vector<uint8_t> out(frames + 16384);
    int n = lame_encode_buffer_float(g, l.data(), r.data(), static_cast<int>(frames), out.data(),
                                     static_cast<int>(out.size()));
    // The flush appends behind the n bytes already written, so its capacity shrinks by n.
    n += lame_encode_flush(g, out.data() + n, static_cast<int>(out.size()) - n);
    lame_close(g);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Cycles through 1 to 251 and never gives 0, so payload can be told from zero stuffing. The cycle
// is no multiple of the 89-byte share, so a lost or swapped share shows up as a mismatch.
uint8_t PayloadByte(size_t i) {
    return static_cast<uint8_t>(i % 251 + 1);
}

struct OurOutput {
    std::vector<uint8_t> bytes;
    CoreInfo info;
    uint32_t recordOffset = 0;
};

// Encodes whole granules and collects the finished frames after each call. Info and RecordOffset
// are read only after Drain, when the record must no longer be pending.
OurOutput OurFrames(const CoreCase& c, const std::vector<float>& pcm) {
    OurOutput o;
    auto core = CreateLameCore();
    EXPECT_TRUE(core->Open(ConfigFor(c)));
    if (c.record)
        core->SetRecordPending();
    // MPEG-1 rates, from 32,000 Hz up, have two granules per frame and the lower rates one, so a
    // share is offered at most once per frame's worth of input.
    const unsigned granules = c.rate >= 32000 ? 2 : 1;
    const unsigned budget = AncillaryBudgetBits(c.ancillaryBitrate, c.rate, granules) / 8;
    size_t payloadSent = 0;
    auto take = [&] {
        for (auto& f : core->Frames())
            o.bytes.insert(o.bytes.end(), f.begin(), f.end());
        // Without this the next call would append the same frames again.
        core->Frames().clear();
    };
    for (size_t g = 0; (g + 1) * 576 * c.channels <= pcm.size(); ++g) {
        if (c.ancillaryBitrate && g % granules == 0 && core->PayloadPending() < 8 * budget) {
            std::vector<uint8_t> share(budget);
            for (auto& b : share)
                b = PayloadByte(payloadSent++);
            core->AddPayload(share.data(), share.size());
        }
        EXPECT_TRUE(core->EncodeGranule(&pcm[g * 576 * c.channels])) << g;
        take();
    }
    EXPECT_TRUE(core->Drain());
    take();
    o.info = core->Info();
    o.recordOffset = core->RecordOffset();
    EXPECT_FALSE(core->RecordPending());
    return o;
}

class FrameWriterTransparency : public testing::TestWithParam<CoreCase> {};

// Runs both streams through one decoder and compares the samples, then walks our frames to check
// their layout, and finally looks for the record and the payload in the ancillary runs.
TEST_P(FrameWriterTransparency, DecodesLikeTheCoreLibraryFrames) {
    const CoreCase& c = GetParam();
    // Whole granules, so that both encoders see the same input.
    const size_t length = (c.rate * 6 / 5) / 576 * 576;
    // At 44,100 Hz, 1.2 seconds are 52,920 samples, cut to 91 granules or 52,416. OurFrames leaves
    // out a partial granule, which LAME would still encode.
    const auto pcm = Scaled(test::MusicLike(c.rate, c.channels, length, 7));
    int encoderDelay = 0;
    const auto own = LameOwnFrames(c, pcm, encoderDelay);
    const OurOutput ours = OurFrames(c, pcm);

    const auto ref = test::DecodeWithMpg123(own);
    const auto dec = test::DecodeWithMpg123(ours.bytes);
    ASSERT_TRUE(ref.ok);
    ASSERT_TRUE(dec.ok);
    ASSERT_EQ(dec.channels, c.channels);
    // 529 samples is the usual Layer III decoder delay, so what remains is the frame sent ahead of
    // the audio: none, or 1,152 samples from 32,000 Hz up and 576 below. The subtraction is
    // unsigned, so a delay that is too small wraps to a huge value and fails the assertion.
    const uint32_t lead = ours.info.delay - (encoderDelay + 529);
    ASSERT_TRUE(lead == 0 || lead == 576 * (c.rate >= 32000 ? 2 : 1)) << lead;
    ASSERT_EQ(dec.Frames(), ref.Frames() + lead);
    for (size_t i = 0; i < lead * c.channels; ++i)
        ASSERT_EQ(dec.samples[i], 0.0f) << i;
    // Exact without a lead frame. Behind one, libmpg123's float synthesis runs
    // with the other buffer phase and may round the last bit differently.
    const float tolerance = lead ? 1e-6f : 0.0f;
    size_t differing = 0;
    // Mismatches are counted, so a broken stream reports one number and not a failure per sample.
    for (size_t i = 0; i < ref.samples.size(); ++i)
        differing += std::fabs(dec.samples[lead * c.channels + i] - ref.samples[i]) > tolerance;
    EXPECT_EQ(differing, 0u);

    const auto frames = test::WalkFrames(ours.bytes);
    ASSERT_FALSE(frames.empty());
    // The last frame must end exactly where the stream does, with no cut-off frame and no stray
    // bytes behind it.
    EXPECT_EQ(frames.back().offset + frames.back().bytes, ours.bytes.size());
    // The main_data_begin field has nine bits in MPEG-1 and eight at the lower rates, which limits
    // how far back a frame's data may start.
    const unsigned maxBegin = c.rate >= 32000 ? 511 : 255;
    for (const auto& f : frames) {
        EXPECT_FALSE(f.protectedByCrc);
        EXPECT_LE(f.mainDataBegin, maxBegin);
        if (c.bitrate) {
            EXPECT_EQ(f.bitrate, c.bitrate);
        }
    }
    const auto runs = test::AncillaryRuns(ours.bytes);
    size_t first = 0;
    if (c.record) {
        // The record directly behind the first frame's data, its offset reported.
        const auto placeholder = OriginalLengthPlaceholder();
        ASSERT_GE(runs[0].size(), placeholder.size());
        EXPECT_TRUE(std::equal(placeholder.begin(), placeholder.end(), runs[0].begin()));
        ASSERT_LE(ours.recordOffset + placeholder.size(), ours.bytes.size());
        EXPECT_TRUE(std::equal(placeholder.begin(), placeholder.end(),
                               ours.bytes.begin() + ours.recordOffset));
        // The offset counts from the start of the stream, so being below the first frame's size
        // places the record in that frame.
        EXPECT_LT(ours.recordOffset, frames[0].bytes);
        first = placeholder.size();
    }
    if (c.ancillaryBitrate) {
        // Each frame's share of the payload comes first in its run, in order.
        size_t next = 0;
        if (lead)
            first = 0; // the lead frame carries the record only
        // Only the starting run can hold the record, so the increment clears first for the runs
        // after it.
        for (size_t i = lead ? 1 : 0; i < runs.size(); ++i, first = 0) {
            const size_t share = std::min<size_t>(89, runs[i].size() - first);
            // A zero is stuffing and ends the share early; next then stays put, and the following
            // run must continue with that same byte.
            for (size_t k = 0; k < share && runs[i][first + k] != 0; ++k, ++next)
                ASSERT_EQ(runs[i][first + k], PayloadByte(next)) << "frame " << i;
        }
        // Guards against the loop passing with little or no payload: with 48 runs, more than 3,204
        // bytes must have matched. The margin of twelve runs allows for frames without a full
        // share.
        EXPECT_GT(next, 89u * (runs.size() - 12));
    }
}

const CoreCase kCoreCases[] = {
    {"Stereo44k128", 44100, 2, 128000, 0, true, 0},
    {"Mono48k32", 48000, 1, 32000, 0, true, 0},
    {"Stereo32k32", 32000, 2, 32000, 0, true, 0},
    {"Stereo22k64", 22050, 2, 64000, 0, true, 0},
    {"Mono8k8", 8000, 1, 8000, 0, true, 0},
    {"Stereo44kVbr2", 44100, 2, 0, 2, true, 0},
    {"Stereo48kVbr0", 48000, 2, 0, 0, false, 0},
    {"FreeFormat44k192Payload", 44100, 2, 192000, 0, true, 27257},
    {"FreeFormat48k320Payload", 48000, 2, 320000, 0, true, 29667},
    {"Vbr48kPayload", 48000, 2, 0, 0, true, 29667},
};

// GoogleTest needs unique names without spaces or punctuation here, so a new case must be named
// like those in the table.
INSTANTIATE_TEST_SUITE_P(Cases, FrameWriterTransparency, testing::ValuesIn(kCoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pylo::mp3senc
