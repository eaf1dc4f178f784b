/*
 * Drives the decoder through its handle interface and checks status words, PCM and ancillary
 * bytes. Two kinds of input are used: hand-built frames without audio, whose main data is a known
 * payload, and encoded noise and tone for the tests that compare or measure sound. The ancillary
 * tests rest on a delay of one frame, since a payload comes out with the frame after the one that
 * carried it. Damage tests decode the intact stream first where they need a baseline, then compare
 * the damaged decode with it.
 */
#include "CoreTestUtil.h"

#include "mp3core/FrameHeader.h"

#include "TestFrameWriter.h"

#include <pylo/bits/Crc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

using namespace coretest;
namespace status = pylo::mp3core::status;
using pylo::test::BuildTestFrame;
using pylo::test::TestFrameSpec;

namespace {

// Frames without audio whose main data area carries `payloads[i]` as
// ancillary bytes (main_data_begin 0, no Huffman bits).
std::vector<uint8_t> AncillaryStream(const std::vector<std::vector<uint8_t>>& payloads) {
    std::vector<uint8_t> out;
    for (const auto& p : payloads) {
        TestFrameSpec spec;
        spec.mainData = p;
        const auto frame = BuildTestFrame(spec);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// Size of the main data area of a default test frame: the whole frame less the 4-byte header and
// the 32 bytes of side information of an MPEG-1 stereo frame.
size_t MainBytes() {
    TestFrameSpec spec;
    return pylo::test::TestFrameBytes(spec) - 4 - 32;
}

// With no Huffman bits the whole main data area counts as ancillary, so the zeros behind a payload
// are delivered too and belong in the expected value.
std::vector<uint8_t> Padded(std::vector<uint8_t> v) {
    v.resize(MainBytes(), 0);
    return v;
}

// Samples past the end of v count as zero, because the sum stops there while the divisor stays
// count.
double Rms(const std::vector<float>& v, size_t from, size_t count) {
    double s = 0;
    for (size_t i = from; i < from + count && i < v.size(); ++i)
        s += double(v[i]) * v[i];
    return std::sqrt(s / count);
}

} // namespace

TEST(CoreDecoder, HandleChecksAndBufferSize) {
    core::Mp3CoreHandle h = nullptr;
    EXPECT_EQ(core::Mp3CoreCreate(nullptr), status::kBadParameter);
    ASSERT_EQ(core::Mp3CoreCreate(&h), status::kOk);
    core::Mp3CoreDecodeArgs args;
    EXPECT_EQ(core::Mp3CoreDecode(nullptr, args), status::kInvalidHandle);
    // Preset to a value the call should not return, so that the -1 below, meaning no record found,
    // must have been written by it.
    int32_t type = 5;
    EXPECT_EQ(core::Mp3CoreOriginalLengthType(h, nullptr), status::kBadParameter);
    EXPECT_EQ(core::Mp3CoreOriginalLengthType(h, &type), status::kOk);
    EXPECT_EQ(type, -1);
    uint32_t info[core::kInfoWords];
    ASSERT_EQ(core::Mp3CoreFrameInfo(h, info), status::kOk);
    EXPECT_EQ(info[core::kInfoBitrate], 0u);

    const auto stream = AncillaryStream({{1}, {2}, {3}});
    size_t taken = 0;
    ASSERT_EQ(core::Mp3CoreFeed(h, stream.data(), stream.size(), &taken), status::kOk);
    EXPECT_EQ(taken, stream.size());
    std::vector<float> pcm(4608);
    args.pcm = pcm.data();
    // One stereo frame needs 1152 * 2 * 4 = 9216 bytes; this offers 9212, one float too few.
    args.pcmCapacityBytes = 1152 * 2 * 4 - 4;
    EXPECT_EQ(core::Mp3CoreDecode(h, args), status::kBufferTooSmall);
    args.pcmCapacityBytes = 1152 * 2 * 4;
    EXPECT_EQ(core::Mp3CoreDecode(h, args), status::kOk); // the frame was not consumed
    EXPECT_EQ(args.pcmBytes, 1152u * 2 * 4);
    ASSERT_EQ(core::Mp3CoreFrameInfo(h, info), status::kOk);
    EXPECT_EQ(info[core::kInfoBitrate], 128000u);
    EXPECT_EQ(info[core::kInfoChannels], 2u);
    EXPECT_FALSE(core::Mp3CoreEndReached(h));
    // Two of the three frames are still unread here. The reset must discard them, so the next call
    // finds no frame, and the end is reported only once the input has been declared finished.
    ASSERT_EQ(core::Mp3CoreReset(h), status::kOk);
    EXPECT_EQ(core::Mp3CoreDecode(h, args), status::kSyncSearched); // input cleared
    EXPECT_EQ(core::Mp3CoreSetEndOfInput(h), status::kOk);
    EXPECT_EQ(core::Mp3CoreDecode(h, args), status::kSyncEof);
    EXPECT_TRUE(core::Mp3CoreEndReached(h));
    EXPECT_EQ(core::Mp3CoreDestroy(h), status::kOk);
}

// Each frame hands out the previous frame's ancillary bytes; the first frame
// after a reset has none; the rest of the reservoir can be fetched at the end.
TEST(CoreDecoder, DeliversThePreviousFramesAncillaryBytes) {
    const std::vector<std::vector<uint8_t>> payloads = {{10, 11}, {20, 21, 22}, {30}, {40, 41}};
    core::Mp3CoreHandle h = nullptr;
    core::Mp3CoreCreate(&h);
    // The test passes its own handle so that the decoder's state outlives the decode and the last
    // payload can still be fetched below.
    const Decoded d = DecodeAll(AncillaryStream(payloads), 0, h);
    ASSERT_EQ(d.frames, 4u);
    EXPECT_TRUE(d.ancillary[0].empty());
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(d.ancillary[i], Padded(payloads[i - 1])) << i;
    // No fifth frame follows to deliver the fourth payload, so it has to be fetched explicitly.
    std::vector<uint8_t> rest(4096);
    size_t count = 0;
    ASSERT_EQ(core::Mp3CoreFetchAncillary(h, rest.data(), rest.size(), &count), status::kOk);
    rest.resize(count);
    EXPECT_EQ(rest, Padded(payloads[3]));
    core::Mp3CoreDestroy(h);
}

namespace {

// An original-length record: delay 0x451, length 0x6BAA8.
std::vector<uint8_t> LengthRecord() {
    // The numbers are stored high byte first: 04 51 is the delay, 1105 samples, and 00 06 BA A8
    // the length, 441000. The checksum covers these nine bytes and becomes the tenth.
    std::vector<uint8_t> record = {0xB4, 0x04, 0x51, 0x00, 0x06, 0xBA, 0xA8, 0, 0};
    pylo::bits::Crc crc = pylo::bits::Crc::Record8();
    crc.UpdateBytes(record.data(), 9);
    record.push_back(static_cast<uint8_t>(crc.Value()));
    return record;
}

// Every call of a whole-stream decode with the length request on.
struct LengthScan {
    // The status, delay and length lists have one entry per recorded call, while runs grows only
    // on kOk. The two kinds of index drift apart as soon as a call returns another status.
    std::vector<uint32_t> statuses;
    std::vector<uint32_t> delays, lengths;  // after each call
    std::vector<std::vector<uint8_t>> runs; // ancillary bytes of each frame
    // Starts at a value that differs from both results the tests know, -1 for no record and 1 for
    // a record with a length.
    int32_t type = -2;
};

// Feeds the stream in one piece, declares the end of input and then decodes call by call. The
// delay and length variables are not cleared between calls, so each entry shows what the decoder
// has left in them so far.
LengthScan ScanWithLengthRequest(const std::vector<uint8_t>& stream) {
    LengthScan scan;
    core::Mp3CoreHandle h = nullptr;
    core::Mp3CoreCreate(&h);
    size_t taken = 0;
    core::Mp3CoreFeed(h, stream.data(), stream.size(), &taken);
    core::Mp3CoreSetEndOfInput(h);
    std::vector<float> pcm(4608);
    std::vector<uint8_t> anc(4096);
    uint32_t delay = 0, length = 0;
    core::Mp3CoreDecodeArgs a;
    a.pcm = pcm.data();
    a.pcmCapacityBytes = core::kMp3CoreMaxFrameBytes;
    a.ancillary = anc.data();
    a.ancillaryCapacity = 4096;
    a.lengthRequest = true;
    a.delay = &delay;
    a.length = &length;
    // The limit of 50 calls ends the loop even if kSyncEof never comes. The call that returns
    // kSyncEof is not recorded.
    for (uint32_t st = core::Mp3CoreDecode(h, a);
         st != status::kSyncEof && scan.statuses.size() < 50; st = core::Mp3CoreDecode(h, a)) {
        scan.statuses.push_back(st);
        scan.delays.push_back(delay);
        scan.lengths.push_back(length);
        if (st == status::kOk)
            scan.runs.emplace_back(anc.begin(), anc.begin() + a.ancillaryCount);
    }
    core::Mp3CoreOriginalLengthType(h, &scan.type);
    core::Mp3CoreDestroy(h);
    return scan;
}

} // namespace

// The record sits in the first frame and would reach the caller with the second, so the second run
// must be shorter by the record's ten bytes.
TEST(CoreDecoder, FindsTheOriginalLengthRecordOnRequest) {
    const LengthScan scan =
        ScanWithLengthRequest(AncillaryStream({LengthRecord(), {1, 2, 3}, {4}}));
    ASSERT_EQ(scan.runs.size(), 3u);
    EXPECT_EQ(scan.delays[0], 0x451u); // found by the first call
    EXPECT_EQ(scan.lengths[0], 0x6BAA8u);
    EXPECT_EQ(scan.type, 1);
    // Frame 1's bytes without the record.
    EXPECT_EQ(scan.runs[1], std::vector<uint8_t>(MainBytes() - 10, 0));
    EXPECT_EQ(scan.runs[2], Padded({1, 2, 3}));
}

// A loss of synchronisation later in the stream neither clears the record's
// delay and length nor takes record bytes out of later ancillary runs.
TEST(CoreDecoder, RecordOutlastsALossOfSync) {
    auto stream = AncillaryStream({LengthRecord(), {1, 2, 3}, {4}});
    // The zeros stand where the header after the third frame would be, which forces the loss of
    // synchronisation.
    stream.insert(stream.end(), 50, 0);
    const auto after = AncillaryStream({{5}, {6}, {7}});
    stream.insert(stream.end(), after.begin(), after.end());
    const LengthScan scan = ScanWithLengthRequest(stream);
    EXPECT_NE(std::find(scan.statuses.begin(), scan.statuses.end(), status::kSyncLost),
              scan.statuses.end());
    // The last entries are checked because they come from calls after the loss; a decoder that
    // cleared the values on resynchronising would fail here.
    EXPECT_EQ(scan.delays.back(), 0x451u);
    EXPECT_EQ(scan.lengths.back(), 0x6BAA8u);
    EXPECT_EQ(scan.type, 1);
    // Frame 3 is refused by the countdown (zeros follow it).
    ASSERT_EQ(scan.runs.size(), 5u);
    EXPECT_TRUE(scan.runs[2].empty()); // the first frame after the loss
    EXPECT_EQ(scan.runs[3], Padded({5}));
    EXPECT_EQ(scan.runs[4], Padded({6}));
}

TEST(CoreDecoder, ChunkSizesDoNotChangeTheOutput) {
    const auto stream = LameStream({"core_chunks", "-b 128", 1.0, 44100, 2, kNoiseAndTone});
    ASSERT_FALSE(stream.empty());
    const Decoded whole = DecodeAll(stream);
    ASSERT_GT(whole.frames, 30u);
    // Sizes 1 and 7 split headers and side information across feeds. 417 is the length of an
    // unpadded frame, 144 * 128000 / 44100 rounded down, so feeds drift slowly against the frames.
    // The larger ones hold several frames.
    for (size_t chunk : {1u, 7u, 417u, 1000u, 5000u}) {
        const Decoded d = DecodeAll(stream, chunk);
        EXPECT_EQ(d.frames, whole.frames) << chunk;
        EXPECT_EQ(d.pcm, whole.pcm) << chunk;
    }
}

// The whole-stream decode hands back the record's delay and length on
// request through pieces of changing size, and a fatal word ends the run.
TEST(CoreDecoder, DecodeToEndReportsTheRecordAndStopsOnAFatalWord) {
    const auto stream = AncillaryStream({LengthRecord(), {1, 2, 3}, {4}});
    core::Mp3CoreHandle h = nullptr;
    ASSERT_EQ(core::Mp3CoreCreate(&h), status::kOk);
    // The piece sizes repeat as 1, 50, 3, so the ten-byte record may arrive in parts.
    const size_t pieces[] = {1, 50, 3};
    core::CoreBufferInput input(stream.data(), stream.size(),
                                [&pieces](size_t i) { return pieces[i % 3]; });
    core::CoreDecodeOptions options;
    options.lengthRequest = true;
    const core::CoreDecodeSummary found = core::DecodeToEnd(h, input, {}, options);
    core::Mp3CoreDestroy(h);
    EXPECT_EQ(found.frames, 3u);
    EXPECT_EQ(found.delay, 0x451u);
    EXPECT_EQ(found.length, 0x6BAA8u);
    EXPECT_EQ(found.lastStatus, status::kSyncEof);

    core::CoreBufferInput again(stream.data(), stream.size());
    // The null handle makes the decode fail at once. The status must be counted exactly once,
    // which shows that the loop does not retry.
    const core::CoreDecodeSummary failed = core::DecodeToEnd(nullptr, again, {});
    EXPECT_EQ(failed.lastStatus, status::kInvalidHandle);
    EXPECT_EQ(failed.statuses, (std::map<uint32_t, unsigned>{{status::kInvalidHandle, 1u}}));
    EXPECT_EQ(failed.frames, 0u);
}

TEST(CoreDecoder, BadInputNeverBreaksTheDecoder) {
    const auto stream = LameStream({"core_bad", "-m j -b 128", 1.0, 44100, 2, kNoiseAndTone});
    ASSERT_FALSE(stream.empty());
    const Decoded clean = DecodeAll(stream);
    EXPECT_EQ(DecodeAll({}).frames, 0u);

    // A fixed seed gives the same noise and the same bit flips on every run.
    std::mt19937 rng(1234);
    std::vector<uint8_t> noise(65536);
    for (auto& b : noise)
        b = static_cast<uint8_t>(rng());
    const Decoded random = DecodeAll(noise, 333);
    // Noise can contain byte patterns that pass for headers, so a few frames are tolerated instead
    // of demanding none.
    EXPECT_LE(random.frames, 200u);

    // Garbage before the first frame is skipped; the audio is unchanged.
    std::vector<uint8_t> garbage(noise.begin(), noise.begin() + 3000);
    garbage.insert(garbage.end(), stream.begin(), stream.end());
    const Decoded skipped = DecodeAll(garbage);
    // The garbage may itself yield frames ahead of the real ones, so the PCM is compared from the
    // end backwards.
    ASSERT_GE(skipped.frames, clean.frames);
    EXPECT_EQ(std::vector<float>(skipped.pcm.end() - clean.pcm.size(), skipped.pcm.end()),
              clean.pcm);

    // The cuts leave less than a header, barely more than one, a third of the stream, and all but
    // its last byte.
    for (size_t cut : {size_t{1}, size_t{5}, stream.size() / 3, stream.size() - 1}) {
        const Decoded d = DecodeAll(std::vector<uint8_t>(stream.begin(), stream.begin() + cut));
        EXPECT_LE(d.frames, clean.frames);
    }
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<uint8_t> flipped = stream;
        for (int i = 0; i < 30; ++i)
            flipped[rng() % flipped.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        const Decoded d = DecodeAll(flipped, 1 + rng() % 3000);
        // Flipped bits can shift where the decoder finds its frames, so the count may slightly
        // exceed the clean one.
        EXPECT_LE(d.frames, clean.frames + 5);
        for (float v : d.pcm)
            ASSERT_TRUE(std::isfinite(v));
    }
}

// A frame whose CRC fails is reported, still delivered, and replaced by
// noise of about the right level rather than silence or garbage.
TEST(CoreDecoder, ConcealsAFrameWithABrokenCrc) {
    // The options ask for checksums (-p), mono, and no bit reservoir. Without a reservoir no later
    // frame takes main data from the damaged one.
    const auto stream =
        LameStream({"core_crc", "-p -m m -b 128 --nores", 2.0, 44100, 1, kNoiseAndTone});
    ASSERT_FALSE(stream.empty());
    const Decoded clean = DecodeAll(stream);
    // Frame 20: flip a bit of the side information (the 7th byte after its header).
    pylo::mp3core::FrameHeader header;
    size_t pos = 0;
    for (int frame = 0; frame < 20; ++frame) {
        // Frame lengths vary with padding, so the position of frame 20 is found by decoding the
        // headers before it.
        const uint32_t word = uint32_t(stream[pos]) << 24 | stream[pos + 1] << 16 |
                              stream[pos + 2] << 8 | stream[pos + 3];
        ASSERT_TRUE(pylo::mp3core::DecodeFrameHeader(word, header));
        pos += header.FrameBytes();
    }
    std::vector<uint8_t> broken = stream;
    // Offset 10 lies behind the 4 header bytes and 2 checksum bytes, in the fifth byte of the side
    // information, which the checksum covers. The header stays intact, so the frame is still
    // found.
    broken[pos + 10] ^= 0x10;
    const Decoded d = DecodeAll(broken);
    EXPECT_EQ(d.frames, clean.frames);
    EXPECT_EQ(d.statuses.count(status::kCrcError) ? d.statuses.at(status::kCrcError) : 0u, 1u);
    size_t bad = 0;
    // The damaged frame is located by its status, since its index among the delivered frames need
    // not be 20.
    while (bad < d.frameStatus.size() && d.frameStatus[bad] != status::kCrcError)
        ++bad;
    ASSERT_LT(bad, d.frameStatus.size());
    const double want = Rms(clean.pcm, bad * 1152, 1152);
    const double got = Rms(d.pcm, bad * 1152, 1152);
    // The noise is random, so only its level is checked: silence would fail the lower bound and a
    // loud burst the upper one.
    EXPECT_GT(got, want * 0.3);
    EXPECT_LT(got, want * 3.0);
    // Frames well before the damage are untouched.
    EXPECT_EQ(std::vector<float>(d.pcm.begin(), d.pcm.begin() + (bad - 1) * 1152),
              std::vector<float>(clean.pcm.begin(), clean.pcm.begin() + (bad - 1) * 1152));
}

// After a loss of synchronisation the next frame's main data is missing: it
// is delivered, concealed, with 0x41010002.
TEST(CoreDecoder, MainDataMissingAfterResynchronisation) {
    const auto stream = LameStream({"core_resync", "-b 96", 1.0, 44100, 2, kNoiseAndTone});
    ASSERT_FALSE(stream.empty());
    // Takes 100 bytes out of the middle. A frame at 96 kbit/s is about 313 bytes long, so the gap
    // is shorter than a frame and the next header comes too early.
    std::vector<uint8_t> cut(stream.begin(), stream.begin() + stream.size() / 2);
    cut.insert(cut.end(), stream.begin() + stream.size() / 2 + 100, stream.end());
    const Decoded d = DecodeAll(cut);
    // at() throws for a status that never occurred, so count() is asked first and a missing one
    // reads as 0.
    EXPECT_GE(d.statuses.count(status::kSyncLost) ? d.statuses.at(status::kSyncLost) : 0u, 1u);
    EXPECT_GE(d.statuses.count(status::kMainDataMissing) ? d.statuses.at(status::kMainDataMissing)
                                                         : 0u,
              1u);
    for (float v : d.pcm)
        ASSERT_TRUE(std::isfinite(v));
}
