/*
 * Checks the layer that turns raw bits into frames: header decoding, the sync search, side info
 * parsing, the CRC check and the status texts. Most tests build frames from a TestFrameSpec, whose
 * fields are then expected back from the reader. The walking tests share one protocol: Next leaves
 * pos at the frame it found, and the caller must move pos past that frame before calling again.
 * The synchroniser keeps state between calls, so each walk starts with a fresh one.
 */
#include "FrameCrc.h"
#include "mp3core/CoreStatus.h"
#include "mp3core/FrameHeader.h"
#include "mp3core/FrameReader.h"
#include "mp3core/FrameSynchroniser.h"
#include "mp3core/SideInfo.h"

#include "LameFiles.h"
#include "TestBitWriter.h"
#include "TestFrameWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace pylo::mp3core;
using pylo::test::BuildTestFrame;
using pylo::test::TestFrameSpec;

namespace {

std::vector<uint8_t> Concat(const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<uint8_t> Frames(const TestFrameSpec& spec, int count) {
    std::vector<std::vector<uint8_t>> parts(count, BuildTestFrame(spec));
    return Concat(parts);
}

// Shifts a byte string right by `bits` (1..7) bits, prefixing ones so that no
// sync word appears in the prefix only by the shift.
std::vector<uint8_t> ShiftRight(const std::vector<uint8_t>& in, unsigned bits) {
    // Each input byte is split over two neighbouring output bytes, so one extra byte is needed for
    // the low bits of the last one. With 3 bits, 0xFF leaves 0x1F in its own byte and 0xE0 in the
    // next.
    std::vector<uint8_t> out(in.size() + 1, 0);
    for (size_t i = 0; i < in.size(); ++i) {
        out[i] |= static_cast<uint8_t>(in[i] >> bits);
        out[i + 1] |= static_cast<uint8_t>(in[i] << (8 - bits));
    }
    return out;
}

// The first five fields go into the test header and the last five are the values expected back.
// Bitrate is in bit/s, sampleRate in Hz, and samples counts one channel.
struct HeaderCase {
    unsigned versionBits, bitrateIndex, sampleRateIndex;
    bool padding;
    unsigned mode;
    unsigned bitrate, sampleRate, frameBytes, sideBytes, samples;
};

} // namespace

TEST(FrameHeader, DerivedValuesForEveryVersion) {
    // The frame length is 144 * bitrate / sampleRate for version bits 3 and 72 * bitrate /
    // sampleRate for the others, rounded down, plus one byte with padding. The first row gives 144
    // * 128000 / 44100 = 417.96, so 417, and 418 in the padded second row. The fifth gives 72 *
    // 64000 / 22050 = 208.98, so 208.
    const HeaderCase cases[] = {
        {3, 9, 0, false, 0, 128000, 44100, 417, 32, 1152},
        {3, 9, 0, true, 1, 128000, 44100, 418, 32, 1152},
        {3, 14, 2, true, 0, 320000, 32000, 1441, 32, 1152},
        {3, 1, 1, false, 3, 32000, 48000, 96, 17, 1152},
        {2, 8, 0, false, 0, 64000, 22050, 208, 17, 576},
        {2, 14, 1, true, 3, 160000, 24000, 481, 9, 576},
        {0, 1, 2, false, 3, 8000, 8000, 72, 9, 576},
        {0, 14, 0, false, 2, 160000, 11025, 1044, 17, 576},
    };
    for (const auto& c : cases) {
        TestFrameSpec spec;
        spec.versionBits = c.versionBits;
        spec.bitrateIndex = c.bitrateIndex;
        spec.sampleRateIndex = c.sampleRateIndex;
        spec.padding = c.padding;
        spec.mode = c.mode;
        FrameHeader h;
        ASSERT_TRUE(DecodeFrameHeader(pylo::test::TestHeaderWord(spec), h));
        EXPECT_EQ(h.Bitrate(), c.bitrate);
        EXPECT_EQ(h.SampleRate(), c.sampleRate);
        EXPECT_EQ(h.FrameBytes(), c.frameBytes);
        // The test writer's length is held against the same figure, so a disagreement between
        // writer and decoder shows here and not as a puzzling sync failure in the walks.
        EXPECT_EQ(h.FrameBytes(), pylo::test::TestFrameBytes(spec));
        EXPECT_EQ(h.SideInfoBytes(), c.sideBytes);
        EXPECT_EQ(h.SamplesPerFrame(), c.samples);
        EXPECT_EQ(h.Channels(), c.mode == 3 ? 1u : 2u);
        EXPECT_FALSE(h.protectedByCrc);
    }
}

TEST(FrameHeader, RefusesWhatTheStreamRulesExclude) {
    TestFrameSpec good;
    const uint32_t word = pylo::test::TestHeaderWord(good);
    EXPECT_TRUE(IsValidHeaderWord(word));
    // Each word breaks one rule and keeps the remaining bits of a header just shown to be valid,
    // so a refusal can only come from the rule named beside it.
    const uint32_t bad[] = {
        word & ~0x00200000u,                // one sync bit missing
        (word & ~0x00180000u) | (1u << 19), // reserved version
        (word & ~0x00060000u) | (2u << 17), // Layer II
        (word & ~0x00060000u) | (3u << 17), // Layer I
        word & ~0x0000F000u,                // free format
        word | 0x0000F000u,                 // bitrate index 15
        word | 0x00000C00u,                 // sampling index 3
    };
    for (uint32_t w : bad) {
        FrameHeader h;
        EXPECT_FALSE(DecodeFrameHeader(w, h)) << std::hex << w;
    }
}

TEST(FrameSynchroniser, FindsFramesAfterGarbageAtAnyBitOffset) {
    TestFrameSpec spec;
    for (unsigned shift = 0; shift < 8; ++shift) {
        std::vector<uint8_t> stream = Frames(spec, 4);
        if (shift)
            stream = ShiftRight(stream, shift);
        // Garbage that contains a lone sync-like word which is not confirmed.
        std::vector<uint8_t> data = {0x12, 0xFF, 0xFB, 0x90, 0x00, 0x55};
        data.insert(data.end(), stream.begin(), stream.end());
        FrameSynchroniser sync;
        size_t pos = 0;
        const size_t sizeBits = data.size() * 8;
        SyncResult r = sync.Next(data.data(), sizeBits, pos, false);
        ASSERT_EQ(r.event, SyncEvent::Frame) << shift;
        // The garbage is 6 bytes, or 48 bits, and the shift adds up to 7 more: with shift 3 the
        // first true header begins at bit 51. The FF FB 90 word at byte 1 is passed over because
        // no matching header follows at the distance it implies.
        EXPECT_EQ(pos, 48 + shift);
        EXPECT_EQ(r.skippedBits, 48 + shift);
        int frames = 1;
        for (;;) {
            // From here on the calls declare the end of input, so the fourth frame is accepted
            // although no header follows to confirm it.
            pos += r.header.FrameBits();
            r = sync.Next(data.data(), sizeBits, pos, true);
            if (r.event != SyncEvent::Frame)
                break;
            EXPECT_EQ(r.skippedBits, 0u);
            ++frames;
        }
        EXPECT_EQ(r.event, SyncEvent::EndOfData);
        EXPECT_EQ(frames, 4);
    }
}

TEST(FrameSynchroniser, WaitsForTheConfirmingHeader) {
    TestFrameSpec spec;
    const std::vector<uint8_t> frame = BuildTestFrame(spec);
    std::vector<uint8_t> data = frame;
    FrameSynchroniser sync;
    size_t pos = 0;
    // One complete frame is not enough: while more data may still come, the candidate has to wait
    // for a second header.
    EXPECT_EQ(sync.Next(data.data(), data.size() * 8, pos, false).event, SyncEvent::NeedData);
    EXPECT_EQ(pos, 0u); // the candidate is kept
    // Four bytes make a whole header word, which is enough to confirm the frame before it.
    data.insert(data.end(), frame.begin(), frame.begin() + 4);
    EXPECT_EQ(sync.Next(data.data(), data.size() * 8, pos, false).event, SyncEvent::Frame);
    pos += frame.size() * 8;
    // In sync, the second frame is incomplete; at end of input that ends the data.
    EXPECT_EQ(sync.Next(data.data(), data.size() * 8, pos, false).event,
              SyncEvent::FrameIncomplete);
    EXPECT_EQ(sync.Next(data.data(), data.size() * 8, pos, true).event, SyncEvent::EndOfData);
    // The end is remembered: a later call that no longer declares the end of input still gets
    // EndOfData.
    EXPECT_EQ(sync.Next(data.data(), data.size() * 8, pos, false).event, SyncEvent::EndOfData);
}

TEST(FrameSynchroniser, LosesSyncWhenFixedBitsChangeAndSearchesAgain) {
    TestFrameSpec a;
    TestFrameSpec b = a;
    b.sampleRateIndex = 1; // 48 kHz: other fixed bits
    std::vector<uint8_t> data = Concat({Frames(a, 12), Frames(b, 3)});
    FrameSynchroniser sync;
    size_t pos = 0;
    const size_t sizeBits = data.size() * 8;
    std::vector<SyncEvent> events;
    // The bound lies above the 17 events expected, so a synchroniser that never reaches the end
    // fails the comparison instead of hanging the test.
    for (int i = 0; i < 20; ++i) {
        SyncResult r = sync.Next(data.data(), sizeBits, pos, true);
        events.push_back(r.event);
        if (r.event == SyncEvent::EndOfData)
            break;
        // Only a frame moves pos here. After a loss it stays where Next left it, and the following
        // call starts the new search from there.
        if (r.event == SyncEvent::Frame)
            pos += r.header.FrameBits();
    }
    // 12 frames at 44.1 kHz (the countdown is over by the last, so the change
    // shows at the first 48 kHz header), a loss, then 3 frames at 48 kHz.
    std::vector<SyncEvent> expected(12, SyncEvent::Frame);
    expected.push_back(SyncEvent::Lost);
    expected.insert(expected.end(), 3, SyncEvent::Frame);
    expected.push_back(SyncEvent::EndOfData);
    EXPECT_EQ(events, expected);
}

TEST(FrameSynchroniser, CountdownChecksTheFollowingHeader) {
    TestFrameSpec a;
    TestFrameSpec b = a;
    b.sampleRateIndex = 1;
    // Three frames of the first kind, against 12 in the test above, leave the countdown running
    // when the change comes. The second frame is confirmed by the third header, but the third is
    // followed by a 48 kHz header and is withheld, so Lost comes in its place.
    std::vector<uint8_t> data = Concat({Frames(a, 3), Frames(b, 3)});
    FrameSynchroniser sync;
    size_t pos = 0;
    int frames = 0;
    SyncResult r;
    while ((r = sync.Next(data.data(), data.size() * 8, pos, true)).event == SyncEvent::Frame) {
        pos += r.header.FrameBits();
        ++frames;
    }
    // The third frame is followed by a foreign header while the countdown runs.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(r.event, SyncEvent::Lost);
    EXPECT_EQ(StatusForSyncEvent(r.event), status::kSyncLost);
}

TEST(FrameSynchroniser, RefusesFreeFormatAndOtherLayers) {
    TestFrameSpec layer2;
    layer2.layerBits = 2;
    TestFrameSpec layer3;
    std::vector<uint8_t> data = Frames(layer2, 4);
    // Free format: a header with bitrate index 0 repeated at a plausible distance.
    std::vector<uint8_t> free(400, 0);
    // The two headers are identical and 200 bytes apart, so they would look like a stream to a
    // search that derived the frame length from the header spacing.
    layer3.bitrateIndex = 0;
    const uint32_t word = pylo::test::TestHeaderWord(layer3);
    for (size_t at : {0u, 200u})
        for (int i = 0; i < 4; ++i)
            free[at + i] = static_cast<uint8_t>(word >> (24 - 8 * i));
    data.insert(data.end(), free.begin(), free.end());
    FrameSynchroniser sync;
    size_t pos = 0;
    // Not even a Lost is expected, because sync is never gained: the single call searches through
    // both parts and runs out of data.
    EXPECT_EQ(sync.Next(data.data(), data.size() * 8, pos, true).event, SyncEvent::EndOfData);
}

TEST(SideInfo, ReadsWhatTheWriterPut) {
    TestFrameSpec spec;
    // Mode 1 is joint stereo, and extension 3 sets both of its bits, which is why MidSide and
    // Intensity are both expected below.
    spec.mode = 1;
    spec.modeExtension = 3;
    spec.protect = true;
    // 301 needs the 9-bit field of MPEG-1. The MPEG-2 field has 8 bits and ends at 255, hence the
    // 200 in the next test.
    spec.mainDataBegin = 301;
    spec.privateBits = 5;
    spec.scfsi[1][2] = 1;
    auto& g0 = spec.granules[0][0];
    g0.part23Length = 1234;
    g0.bigValues = 200;
    g0.globalGain = 170;
    g0.scalefacCompress = 11;
    g0.tableSelect[0] = 15;
    g0.tableSelect[1] = 24;
    g0.tableSelect[2] = 31;
    g0.region0Count = 9;
    g0.region1Count = 5;
    g0.preflag = true;
    g0.count1TableB = true;
    auto& g1 = spec.granules[1][1];
    g1.part23Length = 77;
    // With window switching the bitstream carries the block type, the mixed flag and three
    // subblock gains in place of the third table and the region counts. That is why only two
    // tables are set here and region0Count is derived by the reader.
    g1.windowSwitching = true;
    g1.blockType = 2;
    g1.mixedBlock = true;
    g1.tableSelect[0] = 1;
    g1.tableSelect[1] = 2;
    g1.subblockGain[0] = 7;
    g1.subblockGain[2] = 3;
    g1.scalefacScale = true;
    const std::vector<uint8_t> frame = BuildTestFrame(spec);

    FrameLayout layout;
    ASSERT_TRUE(ReadFrameLayout(frame.data(), frame.size() * 8, 0, true, layout));
    EXPECT_TRUE(layout.crcChecked);
    EXPECT_TRUE(layout.crcOk);
    ASSERT_TRUE(layout.sideInfoOk);
    EXPECT_TRUE(layout.header.MidSide());
    EXPECT_TRUE(layout.header.Intensity());
    // Main data starts after 4 header bytes, 2 CRC bytes and 32 side info bytes, at bit 304.
    EXPECT_EQ(layout.mainDataBitPos, (4 + 2 + 32) * 8u);
    EXPECT_EQ(layout.frameEndBitPos, frame.size() * 8);
    const SideInfo& s = layout.side;
    EXPECT_EQ(s.mainDataBegin, 301);
    EXPECT_EQ(s.privateBits, 5);
    EXPECT_EQ(s.scfsi[1][2], 1);
    EXPECT_EQ(s.scfsi[0][2], 0);
    const auto& r0 = s.granules[0][0];
    EXPECT_EQ(r0.part23Length, 1234);
    EXPECT_EQ(r0.bigValues, 200);
    EXPECT_EQ(r0.globalGain, 170);
    EXPECT_EQ(r0.scalefacCompress, 11);
    EXPECT_EQ(r0.tableSelect[2], 31);
    EXPECT_EQ(r0.region0Count, 9);
    EXPECT_EQ(r0.region1Count, 5);
    EXPECT_TRUE(r0.preflag);
    EXPECT_TRUE(r0.count1TableB);
    const auto& r1 = s.granules[1][1];
    EXPECT_TRUE(r1.windowSwitching);
    EXPECT_EQ(r1.blockType, 2);
    EXPECT_TRUE(r1.mixedBlock);
    EXPECT_EQ(r1.subblockGain[0], 7);
    EXPECT_EQ(r1.subblockGain[2], 3);
    EXPECT_EQ(r1.region0Count, 7); // mixed: long-block region boundary
    EXPECT_TRUE(r1.scalefacScale);
    // The sum runs over all granules and channels. The two left at their defaults add nothing, so
    // the total is 1311 bits.
    EXPECT_EQ(MainDataBits(s, layout.header), 1234u + 77u);
}

TEST(SideInfo, Mpeg2MonoAndForbiddenValues) {
    TestFrameSpec spec;
    spec.versionBits = 2;
    spec.mode = 3;
    spec.mainDataBegin = 200;
    // 500 fits the 9-bit field of MPEG-2, while MPEG-1 has only 4 bits for it.
    spec.granules[0][0].scalefacCompress = 500;
    // bigValues counts pairs of spectral lines, so 288 fills the 576 lines of a granule exactly
    // and is the largest legal value. The 289 tried next would need 578.
    spec.granules[0][0].bigValues = 288;
    FrameLayout layout;
    std::vector<uint8_t> frame = BuildTestFrame(spec);
    ASSERT_TRUE(ReadFrameLayout(frame.data(), frame.size() * 8, 0, true, layout));
    EXPECT_TRUE(layout.sideInfoOk);
    EXPECT_EQ(layout.side.mainDataBegin, 200);
    EXPECT_EQ(layout.side.granules[0][0].scalefacCompress, 500);
    EXPECT_EQ(layout.mainDataBitPos, (4 + 9) * 8u);

    spec.granules[0][0].bigValues = 289;
    frame = BuildTestFrame(spec);
    // The call still returns true for forbidden side info and reports it through sideInfoOk, so a
    // caller has to check both before using layout.side.
    ASSERT_TRUE(ReadFrameLayout(frame.data(), frame.size() * 8, 0, true, layout));
    EXPECT_FALSE(layout.sideInfoOk);

    // bigValues goes back to a legal value first, so that the block type is the only rule broken
    // in this third frame.
    spec.granules[0][0].bigValues = 10;
    spec.granules[0][0].windowSwitching = true; // with block type 0
    frame = BuildTestFrame(spec);
    ASSERT_TRUE(ReadFrameLayout(frame.data(), frame.size() * 8, 0, true, layout));
    EXPECT_FALSE(layout.sideInfoOk);
}

TEST(FrameCrc, DetectsAFlippedCrcOrSideInfoBit) {
    TestFrameSpec spec;
    spec.protect = true;
    spec.granules[0][1].part23Length = 999;
    std::vector<uint8_t> frame = BuildTestFrame(spec);
    FrameHeader h;
    ASSERT_TRUE(DecodeFrameHeader(pylo::test::TestHeaderWord(spec), h));
    EXPECT_TRUE(FrameCrcMatches(frame.data(), 0, h));
    std::vector<uint8_t> flipped = frame;
    // With a CRC the side info starts at byte 6, so byte 20 lies inside it and is covered by the
    // check.
    flipped[20] ^= 0x08;
    EXPECT_FALSE(FrameCrcMatches(flipped.data(), 0, h));
    spec.corruptCrc = true;
    flipped = BuildTestFrame(spec);
    EXPECT_FALSE(FrameCrcMatches(flipped.data(), 0, h));
    // Also at an odd bit offset.
    std::vector<uint8_t> shifted = ShiftRight(frame, 3);
    // The unchanged frame must match 3 bits later as well, so the CRC has to be computed over the
    // bit stream and not over whole bytes of the buffer.
    EXPECT_TRUE(FrameCrcMatches(shifted.data(), 3, h));
    // Main-data bytes are not covered.
    frame.back() ^= 0xFF;
    EXPECT_TRUE(FrameCrcMatches(frame.data(), 0, h));
}

// Frames written by a real encoder with CRC protection all check out and
// walk without a single lost sync.
TEST(FrameLayer, WalksAProtectedStreamFromTheEncoder) {
    const std::vector<uint8_t> data =
        pylo::test::LameStream({"frame_layer", "-p -b 128", 1.0, 44100, 2, "sine 440 sine 660"});
    ASSERT_FALSE(data.empty());

    FrameSynchroniser sync;
    size_t pos = 0;
    int frames = 0;
    SyncResult r;
    while ((r = sync.Next(data.data(), data.size() * 8, pos, true)).event == SyncEvent::Frame) {
        FrameLayout layout;
        ASSERT_TRUE(ReadFrameLayout(data.data(), data.size() * 8, pos, true, layout));
        EXPECT_TRUE(layout.crcChecked);
        EXPECT_TRUE(layout.crcOk) << frames;
        EXPECT_TRUE(layout.sideInfoOk) << frames;
        // Main data may begin up to mainDataBegin bytes before this frame, in room left by earlier
        // ones. The granules may therefore use more bits than the frame itself holds, but only by
        // that amount.
        EXPECT_LE(MainDataBits(layout.side, layout.header),
                  (layout.MainDataBytes() + layout.side.mainDataBegin) * 8u);
        pos = layout.frameEndBitPos;
        ++frames;
    }
    EXPECT_EQ(r.event, SyncEvent::EndOfData);
    // 44100 / 1152 is 38.28, so one second of audio fills at least 38 whole frames.
    EXPECT_GE(frames, 38); // one second plus the encoder's info frame
}

TEST(CoreStatus, TextsAndClasses) {
    EXPECT_STREQ(StatusText(status::kCrcError), "(Mp3Ssc) info: Decoder - CRC error");
    EXPECT_STREQ(StatusText(status::kSyncEof), "(Mp3Ssc) warning: Decoder - sync eof");
    // A word outside the known set yields a fallback text, so the result can be printed for any
    // status.
    EXPECT_STREQ(StatusText(0x12345678u), "(Mp3Ssc) unknown SSC");
    EXPECT_TRUE(IsFatal(status::kWrongLayer));
    EXPECT_TRUE(IsFrameStatus(status::kMainDataMissing));
    EXPECT_FALSE(IsFrameStatus(status::kSyncLost));
}
