/*
 * Exercises the encoder handle from opening to closing and checks its streams with independent
 * decoders. Many tests pass settings and generated PCM to RunHandle, then inspect the raw bytes,
 * the patched bytes and the patch it returns. Tests about refusals, call order or the exact state
 * of the flush call Open, Setup, Encode and Close themselves. The raw stream carries a placeholder
 * record in its first frame; the patched stream has the final delay and length in the same bytes.
 * Those two numbers are counted at the output rate, so several tests scale input positions by
 * output rate over input rate.
 */
#include "mp3senc/SurroundMp3Encoder.h"
#include "EncoderConfigTable.h"
#include "EncoderTestSupport.h"
#include "HandleRunner.h"
#include "OriginalLengthRecord.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pylo::mp3senc {
namespace {

using test::HandleSettings;
using test::RunHandle;

// Settings refused, and the rate and bandwidth chosen for those accepted.
struct OpenCase {
    uint32_t inputRate, bitrate, channels;
    int rateMode, quality;
    // 0 for accepted settings, 2 for refused ones. A refused row leaves the two columns after it
    // at 0, and the test does not read them.
    int result;
    uint32_t outputRate, bandwidth;
};

TEST(SurroundMp3Encoder, OpenChoosesRateAndBandwidthOrRefuses) {
    const OpenCase cases[] = {
        {44100, 128000, 2, 0, 0, 0, 44100, 15804},
        {96000, 128000, 2, 0, 0, 0, 48000, 15804},
        {22050, 128000, 2, 0, 0, 0, 44100, 11025}, // bandwidth kept below the input's Nyquist
        {8000, 128000, 2, 0, 0, 0, 32000, 4000},   // 8,000 ties with 48,000: the lower rate
        {44100, 0, 2, 0, 3, 0, 44100, 15804},      // quality 3 stereo: the 140,000 row
        {48000, 0, 1, 0, 5, 0, 48000, 13458},      // quality 5 mono: the 64,000 row
        {44100, 320000, 2, 1, 0, 0, 44100, 22050}, // preferred range of the 320,000 row
        {11025, 8000, 1, 0, 0, 0, 11025, 3266},
        {32000, 192000, 6, 0, 0, 0, 48000, 16000}, // 5.1 only at the two top rates
        {44100, 0, 6, 0, 4, 0, 44100, 14800},      // quality 4 5.1: the 128,000 row
        {44100, 96000, 6, 0, 0, 2, 0, 0},          // no 5.1 row below 128,000
        {44100, 15000, 2, 0, 0, 2, 0, 0},          // no stereo row below 16,000
        {44100, 0, 6, 0, 5, 2, 0, 0},              // quality 5 with 6 channels
        {44100, 128000, 2, 0, 2, 2, 0, 0},         // a bitrate together with a quality
        {44100, 128000, 3, 0, 0, 2, 0, 0},
        {0, 128000, 2, 0, 0, 2, 0, 0},              // no input rate
        {1, 128000, 2, 0, 0, 2, 0, 0},              // a block of no input samples
        {44100, 128000, 2, 2, 0, 2, 0, 0},          // unknown rate mode
        {384000, 128000, 2, 0, 0, 0, 48000, 15804}, // the highest input rate served
        {384001, 128000, 2, 0, 0, 2, 0, 0},
        {2147483647, 128000, 2, 0, 0, 2, 0, 0}, // a header's absurd rate: no gigabyte blocks
        {4294967295u, 0, 1, 0, 4, 2, 0, 0},
        {44100, 400000, 2, 0, 0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.inputRate) + " Hz " + std::to_string(c.bitrate) + " bit/s " +
                     std::to_string(c.channels) + " ch q" + std::to_string(c.quality));
        // The handle starts as a non-null dummy, its own address, so finding nullptr after a
        // refusal proves that Open cleared it rather than left it alone.
        SurroundMp3EncoderHandle* h = reinterpret_cast<SurroundMp3EncoderHandle*>(&h);
        EXPECT_EQ(
            SurroundMp3Encoder::Open(&h, c.inputRate, c.bitrate, c.channels, c.rateMode, c.quality),
            c.result);
        // A refused open leaves nothing to set up or close, so the row ends here.
        if (c.result != 0) {
            EXPECT_EQ(h, nullptr);
            continue;
        }
        uint32_t block = 0;
        ASSERT_EQ(SurroundMp3Encoder::Setup(h, &block), 0);
        EncoderInfo info;
        SurroundMp3Encoder::GetInfo(&info, h);
        EXPECT_EQ(info.outputRate, c.outputRate);
        // The cast is exact: the bandwidths are whole numbers far below 2^24, so comparing floats
        // for equality is sound here.
        EXPECT_EQ(info.bandwidthHz, static_cast<float>(c.bandwidth));
        EXPECT_EQ(info.channels, c.channels);
        // An MPEG-1 Layer III frame holds 1,152 samples per channel; the lower sampling rates of
        // MPEG-2 and 2.5 use 576.
        const unsigned perFrame = c.outputRate < 32000 ? 576 : 1152;
        // The block counts interleaved input values that make one output frame, rounded per
        // channel before multiplying, so it stays a whole number of sample frames. For 5.1 at
        // 32,000 Hz going to 48,000 Hz: 1152 * 32000 / 48000 = 768 per channel, times 6 gives
        // 4,608.
        EXPECT_EQ(block, c.channels * static_cast<uint32_t>(
                                          perFrame * double(c.inputRate) / c.outputRate + 0.5));
        EXPECT_EQ(SurroundMp3Encoder::Close(h), 0);
    }
    EXPECT_EQ(SurroundMp3Encoder::Close(nullptr), 0);
}

TEST(EncoderConfigTable, SurroundRowsAllowOnlyTheTwoTopRates) {
    // 5.1 at 32,000 Hz goes to 48,000 Hz.
    const EncoderConfigRow* row = FindEncoderConfigRow(6, 192000);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ChooseOutputRate(*row, 32000, 0), 48000u);
    EXPECT_EQ(ChooseOutputRate(*row, 44100, 0), 44100u);
    // Here the input sets the limit, not the output: 16,000 is half of 32,000 although the stream
    // runs at 48,000 Hz.
    EXPECT_EQ(ChooseBandwidth(*row, 48000, 32000), 16000u);
    // One below the lowest 5.1 bitrate and, on the next line, one above the highest stereo
    // bitrate, which pins both ends of the search.
    EXPECT_EQ(FindEncoderConfigRow(6, 127999), nullptr);
    EXPECT_EQ(FindEncoderConfigRow(2, 320001), nullptr);
}

// Every setting of the table decodes cleanly in both peers; CBR keeps its bitrate
// in every header; the record is in place and patched.
struct OutputCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    uint32_t inputRate, channels, bitrate;
    // Nonzero selects VBR and goes with a bitrate of 0; the CBR rows have 0 here.
    int quality;
    // False for a CBR bitrate that no frame header can name: the frames then
    // mix the bitrates around it.
    bool headerBitrate = true;
};

// Settings not named here keep the defaults of HandleSettings.
HandleSettings SettingsFor(const OutputCase& c) {
    HandleSettings s;
    s.inputRate = c.inputRate;
    s.channels = c.channels;
    s.bitrate = c.bitrate;
    s.quality = c.quality;
    return s;
}

class ValidOutput : public testing::TestWithParam<OutputCase> {};

// Runs one row from PCM to patched stream, then checks the stream's structure before handing it to
// the decoders, so a framing fault shows up with its cause.
TEST_P(ValidOutput, DecodesCleanlyInBothPeers) {
    const OutputCase& c = GetParam();
    const auto pcm = test::MusicLike(c.inputRate, c.channels, c.inputRate * 7 / 10, 3);
    const auto run = RunHandle(SettingsFor(c), pcm);
    ASSERT_EQ(run.openResult, 0);
    ASSERT_EQ(run.setupResult, 0);
    ASSERT_TRUE(run.encodeOk);
    EXPECT_TRUE(run.capacityKept);
    ASSERT_TRUE(run.havePatch);

    const auto frames = test::WalkFrames(run.patched);
    ASSERT_FALSE(frames.empty());
    // The last frame must end exactly where the stream does: a truncated frame or stray bytes
    // behind it would break the equality.
    EXPECT_EQ(frames.back().offset + frames.back().bytes, run.patched.size());
    // The back pointer into the bit reservoir is 9 bits wide in MPEG-1 and 8 bits in the
    // lower-rate formats, hence 511 and 255.
    const unsigned maxBegin = run.info.outputRate >= 32000 ? 511 : 255;
    double bits = 0;
    for (const auto& f : frames) {
        EXPECT_LE(f.mainDataBegin, maxBegin);
        // VBR rows have no single bitrate to compare, and the mixed CBR rows are judged by their
        // average below.
        if (c.bitrate && c.headerBitrate) {
            EXPECT_EQ(f.bitrate, c.bitrate);
        }
        bits += 8.0 * f.bytes;
    }
    // The average over the stream's playing time has to land near the request. For 100,000 bit/s
    // the accepted range is 85,000 to 101,000, tighter above than below.
    if (c.bitrate && !c.headerBitrate) {
        const double seconds =
            frames.size() * (run.info.outputRate < 32000 ? 576.0 : 1152.0) / run.info.outputRate;
        EXPECT_LE(bits / seconds, c.bitrate * 1.01);
        EXPECT_GE(bits / seconds, c.bitrate * 0.85);
    }
    const auto decoded = test::DecodeWithMpg123(run.patched);
    EXPECT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.rate, long(run.info.outputRate));
    EXPECT_EQ(decoded.channels, c.channels);
    // A reader drops the delay and then keeps the recorded length, so the decoder must put out at
    // least their sum or the end of the signal would be missing.
    EXPECT_GE(decoded.Frames(), size_t{run.patch.delay} + run.patch.length);
    // The length is in output sample frames, rounded to nearest: 67,200 input frames at 96,000 Hz
    // would be recorded as 33,600 at 48,000 Hz.
    EXPECT_EQ(run.patch.length,
              uint32_t(pcm.size() / c.channels * double(run.info.outputRate) / c.inputRate + 0.5));
    EXPECT_EQ(test::FfmpegComplaints(run.patched), "");
}

const OutputCase kOutputCases[] = {
    {"Mono8k", 8000, 1, 8000, 0},
    {"Stereo11k", 11025, 2, 24000, 0},
    {"Mono16k", 16000, 1, 32000, 0},
    {"Stereo22k", 22050, 2, 64000, 0},
    {"Stereo32k", 32000, 2, 96000, 0},
    {"Stereo44k192", 44100, 2, 192000, 0},
    {"Mono48k", 48000, 1, 64000, 0},
    {"Stereo96k320", 96000, 2, 320000, 0},
    {"Stereo44kVbr1", 44100, 2, 0, 1},
    {"Stereo44kVbr2", 44100, 2, 0, 2},
    {"Stereo44kVbr3", 44100, 2, 0, 3},
    {"Stereo44kVbr4", 44100, 2, 0, 4},
    {"Stereo44kVbr5", 44100, 2, 0, 5},
    {"Mono48kVbr3", 48000, 1, 0, 3},
    {"Stereo88kVbr2", 88200, 2, 0, 2},
    {"Stereo8k18", 8000, 2, 18000, 0, false},
    {"Mono12k20", 12000, 1, 20000, 0, false},
    {"Mono44k18", 44100, 1, 18000, 0, false},
    {"Stereo44k100", 44100, 2, 100000, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Table, ValidOutput, testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads a record's fields back the way a reader does.
struct ReadRecord {
    bool valid = false;
    uint32_t delay = 0, length = 0;
};

// Needs ten readable bytes: a 0xB4 marker, a 16-bit delay, a 32-bit length, two zero bytes and a
// check byte. Both numbers are big-endian. The fields are filled in even when the check fails, so
// callers must look at valid first.
ReadRecord ParseRecord(const uint8_t* p) {
    ReadRecord r;
    // The check is an 8-bit CRC with polynomial 0x45, started from all ones and fed the first nine
    // bytes, high bit first.
    unsigned reg = 0xFF;
    for (int i = 0; i < 9; ++i)
        for (int b = 7; b >= 0; --b) {
            const unsigned bit = (p[i] >> b) & 1u, top = (reg >> 7) & 1u;
            // The polynomial goes in when the incoming bit differs from the bit shifted out. For
            // the marker's first bits, 1 then 0: 0xFF becomes 0xFE, then 0xFC ^ 0x45 = 0xB9.
            reg = ((reg << 1) & 0xFF) ^ (bit != top ? 0x45 : 0);
        }
    r.valid = p[0] == 0xB4 && reg == p[9] && p[7] == 0 && p[8] == 0;
    // Bytes 0x04 0x51, for example, give 4 * 256 + 81 = 1105.
    r.delay = uint32_t{p[1]} << 8 | p[2];
    // The widening matters for the top byte: shifted as a plain int, a value of 0x80 or more would
    // reach the sign bit.
    r.length = uint32_t{p[3]} << 24 | uint32_t{p[4]} << 16 | uint32_t{p[5]} << 8 | p[6];
    return r;
}

TEST(SurroundMp3Encoder, StereoFirstFrameCarriesExactlyTheRecord) {
    const auto pcm = test::MusicLike(44100, 2, 30000, 5);
    const auto run = RunHandle(HandleSettings{}, pcm);
    ASSERT_TRUE(run.encodeOk);
    ASSERT_TRUE(run.havePatch);
    const auto runs = test::AncillaryRuns(run.bytes);
    ASSERT_FALSE(runs.empty());
    // Stereo has no surround frame to follow the record, so the first frame's ancillary bytes are
    // the record and nothing more.
    ASSERT_EQ(runs[0].size(), kOriginalLengthRecordSize);
    const auto frames = test::WalkFrames(run.bytes);
    // The record lies inside the first frame, so patching touches no later frame.
    ASSERT_LT(run.patch.offset + kOriginalLengthRecordSize, frames[0].bytes);

    // Even before patching, the record must pass its own check, so a stream left unpatched still
    // reads as one of unknown length.
    const ReadRecord placeholder = ParseRecord(&run.bytes[run.patch.offset]);
    EXPECT_TRUE(placeholder.valid);
    EXPECT_EQ(placeholder.length, kUnknownOriginalLength);
    EXPECT_EQ(placeholder.delay, 0u);
    const ReadRecord patched = ParseRecord(&run.patched[run.patch.offset]);
    EXPECT_TRUE(patched.valid);
    EXPECT_EQ(patched.delay, run.patch.delay);
    // For stereo the recorded delay is the whole delay; no upmix block is taken off as it is for
    // 5.1.
    EXPECT_EQ(patched.delay, run.info.totalDelay);
    EXPECT_EQ(patched.length, 30000u);
    // Only the record bytes changed.
    for (size_t i = 0; i < run.bytes.size(); ++i)
        if (i < run.patch.offset || i >= run.patch.offset + kOriginalLengthRecordSize) {
            ASSERT_EQ(run.bytes[i], run.patched[i]) << i;
        }
}

// Position of the largest magnitude in channel 0.
size_t PeakFrame(const test::PeerDecode& d) {
    size_t best = 0;
    // Stepping by the channel count stays on channel 0, and the strict comparison keeps the
    // earliest of equal peaks.
    for (size_t i = 0; i < d.samples.size(); i += d.channels)
        if (std::fabs(d.samples[i]) > std::fabs(d.samples[best]))
            best = i;
    return best / d.channels;
}

TEST(SurroundMp3Encoder, DelayWordPlacesAnImpulse) {
    struct Case {
        uint32_t inputRate, bitrate;
    } cases[] = {{44100, 192000}, {96000, 192000}, {22050, 128000}, {48000, 32000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputRate);
        // A quarter second in plus an odd offset, which keeps the impulse off block boundaries.
        // The buffer below is half a second of stereo, so it has silence on both sides.
        const size_t k = c.inputRate / 4 + 123;
        std::vector<float> pcm(2 * c.inputRate / 2, 0.0f);
        pcm[2 * k] = pcm[2 * k + 1] = 0.9f;
        HandleSettings s;
        s.inputRate = c.inputRate;
        s.bitrate = c.bitrate;
        const auto run = RunHandle(s, pcm);
        ASSERT_TRUE(run.havePatch);
        const auto decoded = test::DecodeWithMpg123(run.patched);
        // At 22,050 Hz, k is 5512 + 123 = 5635; at an output rate of 44,100 Hz the peak belongs at
        // 11,270 plus the recorded delay.
        const double expected = k * double(run.info.outputRate) / c.inputRate + run.patch.delay;
        // One sample of slack, since conversion can put the impulse between two output samples.
        EXPECT_NEAR(double(PeakFrame(decoded)), expected, 1.0);
    }
}

TEST(SurroundMp3Encoder, ShortStreamsAndSmallCapacities) {
    // Less than one block still gives frames through the flush.
    const auto tiny = test::MusicLike(44100, 2, 100, 9);
    const auto shortRun = RunHandle(HandleSettings{}, tiny);
    ASSERT_TRUE(shortRun.encodeOk);
    EXPECT_FALSE(test::WalkFrames(shortRun.patched).empty());
    EXPECT_EQ(shortRun.patch.length, 100u);
    EXPECT_TRUE(test::DecodeWithMpg123(shortRun.patched).ok);

    // A capacity of a little more than one frame: frames wait, nothing is lost.
    const auto pcm = test::MusicLike(44100, 2, 20000, 9);
    HandleSettings small;
    small.capacity = 700;
    const auto a = RunHandle(small, pcm);
    const auto b = RunHandle(HandleSettings{}, pcm);
    EXPECT_TRUE(a.capacityKept);
    // Compares the unpatched streams: how the output is cut into calls must not change a byte.
    EXPECT_EQ(a.bytes, b.bytes);
}

TEST(SurroundMp3Encoder, RecordAskedForBeforeSetupIsTheSame) {
    const auto pcm = test::MusicLike(44100, 2, 20000, 4);
    HandleSettings early;
    early.recordBeforeSetup = true;
    const auto a = RunHandle(early, pcm);
    const auto b = RunHandle(HandleSettings{}, pcm);
    ASSERT_TRUE(a.encodeOk);
    ASSERT_TRUE(a.havePatch);
    EXPECT_EQ(a.patch.offset, b.patch.offset);
    EXPECT_EQ(a.patched, b.patched);
}

TEST(SurroundMp3Encoder, NonFiniteAndHugeSamplesAreConcealed) {
    const OutputCase cases[] = {
        {"Cbr", 44100, 2, 128000, 0},
        {"Vbr", 44100, 2, 0, 2},
        {"Converted", 96000, 2, 192000, 0},
        {"Mono8k", 8000, 1, 8000, 0},
    };
    // Three values that are not finite, two finite ones so large that squaring the first overflows
    // a float, and one merely far above full scale.
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY, 3.0e38f, -1.0e9f, 1000.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pcm = test::MusicLike(c.inputRate, c.channels, c.inputRate / 2, 6);
        // Five is odd, so in stereo the bad values alternate between channels: NaN, -infinity and
        // -1.0e9 fall on the left, the other three on the right.
        for (size_t i = 0; i < pcm.size(); i += 5)
            pcm[i] = bad[(i / 5) % std::size(bad)];
        const auto run = RunHandle(SettingsFor(c), pcm);
        ASSERT_TRUE(run.encodeOk);
        ASSERT_TRUE(run.havePatch);
        // Concealed samples still count: the length must match the input as if it had been
        // ordinary audio.
        EXPECT_EQ(
            run.patch.length,
            uint32_t(pcm.size() / c.channels * double(run.info.outputRate) / c.inputRate + 0.5));
        EXPECT_TRUE(test::DecodeWithMpg123(run.patched).ok);
    }
}

TEST(SurroundMp3Encoder, FlushCountingExactlyToZeroDrains) {
    // Leave exactly delay x channels values of the block empty: the flush start then
    // has no zeros left to feed and must drain at once.
    SurroundMp3EncoderHandle* h = nullptr;
    ASSERT_EQ(SurroundMp3Encoder::Open(&h, 44100, 128000, 2, 0, 0), 0);
    uint32_t block = 0;
    ASSERT_EQ(SurroundMp3Encoder::Setup(h, &block), 0);
    EncoderInfo info;
    SurroundMp3Encoder::GetInfo(&info, h);
    // Guards the unsigned subtraction below, which would wrap to a huge length if the delay filled
    // the block.
    ASSERT_LT(2 * info.totalDelay, block);
    // With a block of 2,304 values and a delay of 1,105, for example, 2304 - 2210 = 94 values go
    // in, which is 47 stereo frames.
    const auto pcm = test::MusicLike(44100, 2, (block - 2 * info.totalDelay) / 2, 2);
    std::vector<uint8_t> out(8192), all;
    uint32_t count = static_cast<uint32_t>(pcm.size()), wanted = 0, produced = 0;
    ASSERT_EQ(
        SurroundMp3Encoder::Encode(h, pcm.data(), &count, &wanted, 8192, out.data(), &produced), 0);
    EXPECT_EQ(count, 0u);
    unsigned calls = 0;
    do {
        // The count is both input and output, so it is set again before each call; zero with a
        // null pointer asks for the flush.
        count = 0;
        ASSERT_EQ(
            SurroundMp3Encoder::Encode(h, nullptr, &count, &wanted, 8192, out.data(), &produced),
            0);
        // The loop ends at the first call that yields no bytes. The limit of 100 turns a flush
        // that keeps producing into a failed test instead of a hang.
        all.insert(all.end(), out.begin(), out.begin() + produced);
    } while (produced > 0 && ++calls < 100);
    EXPECT_LT(calls, 100u);
    EXPECT_FALSE(all.empty());
    EXPECT_TRUE(test::DecodeWithMpg123(all).ok);
    SurroundMp3Encoder::Close(h);
}

TEST(SurroundMp3Encoder, RecordOperationsRefuseWhatTheyCannotServe) {
    // A non-null dummy again, so the nullptr check shows that the failing call cleared the
    // pointer.
    OriginalLengthPatch* patch = reinterpret_cast<OriginalLengthPatch*>(1);
    EXPECT_EQ(SurroundMp3Encoder::GetOriginalLengthPatch(nullptr, &patch), 4);
    EXPECT_EQ(patch, nullptr);
    EXPECT_EQ(SurroundMp3Encoder::PatchSize(nullptr), 4);
    uint32_t v = 0;
    EXPECT_EQ(SurroundMp3Encoder::PatchOffset(nullptr, &v), 4);
    const uint8_t* bytes = nullptr;
    EXPECT_EQ(SurroundMp3Encoder::PatchBytes(nullptr, &bytes), 0);
    EXPECT_EQ(bytes, nullptr);

    SurroundMp3EncoderHandle* h = nullptr;
    ASSERT_EQ(SurroundMp3Encoder::Open(&h, 44100, 128000, 2, 0, 0), 0);
    // Enabling is accepted before Setup, but the patch can't be fetched yet.
    ASSERT_EQ(SurroundMp3Encoder::EnableOriginalLength(h, 1), 0);
    EXPECT_EQ(SurroundMp3Encoder::GetOriginalLengthPatch(h, &patch), 4); // not set up
    SurroundMp3Encoder::Close(h);

    ASSERT_EQ(SurroundMp3Encoder::Open(&h, 44100, 128000, 2, 0, 0), 0);
    uint32_t block = 0;
    ASSERT_EQ(SurroundMp3Encoder::Setup(h, &block), 0);
    EXPECT_EQ(SurroundMp3Encoder::GetOriginalLengthPatch(h, &patch), 4); // counting is off
    // The switch takes 0 or 1; any other value tried here is refused. Turning it off and on again
    // is still allowed, as no samples have gone in.
    EXPECT_EQ(SurroundMp3Encoder::EnableOriginalLength(h, 2), 4);
    EXPECT_EQ(SurroundMp3Encoder::EnableOriginalLength(h, 0), 0);
    EXPECT_EQ(SurroundMp3Encoder::EnableOriginalLength(h, 1), 0);
    EXPECT_EQ(SurroundMp3Encoder::GetOriginalLengthPatch(h, &patch), 4); // no frame yet
    SurroundMp3Encoder::Close(h);

    // Asked for once samples have gone in, the record could no longer be first.
    ASSERT_EQ(SurroundMp3Encoder::Open(&h, 44100, 128000, 2, 0, 0), 0);
    ASSERT_EQ(SurroundMp3Encoder::Setup(h, &block), 0);
    // Two stereo frames, far short of a block: taking in samples is enough to close the door on
    // the record, even though no frame has been made.
    const float pcm[4] = {0.1f, 0.1f, 0.2f, 0.2f};
    uint32_t count = 4, wanted = 0, produced = 0;
    uint8_t out[16];
    ASSERT_EQ(SurroundMp3Encoder::Encode(h, pcm, &count, &wanted, sizeof out, out, &produced), 0);
    EXPECT_EQ(SurroundMp3Encoder::EnableOriginalLength(h, 1), 4);
    SurroundMp3Encoder::Close(h);
}

} // namespace
} // namespace pylo::mp3senc
