/*
 * Checks the readers of the VBRI and Xing headers that sit inside an otherwise empty first MP3
 * frame. Each test builds a frame with a chosen header, places a generated block at some offset,
 * and passes the bytes with a length that may be shorter than the buffer. The full readers return
 * fields and tables, the Peek functions just the frame and byte counts, and IsVbrHeaderFrame only
 * tells a header frame from an audio frame. The last also accepts cases the readers refuse, such
 * as the "Info" tag.
 */
#include "mp3sdec/VbrHeaders.h"

#include "VbrHeaderWriter.h"

#include <gtest/gtest.h>

using namespace mp3sdec;
using pylo::test::PlaceBytes;

namespace {

// A first frame of `size` bytes: MPEG-1 stereo 44.1 kHz header, then zeros.
std::vector<uint8_t> Frame(size_t size, uint8_t b1 = 0xFB, uint8_t b2 = 0x90, uint8_t b3 = 0x00) {
    // The size must be at least 4, as the header bytes are written without a check. The zeros
    // behind them ensure that no tag is present until a test places one.
    std::vector<uint8_t> f(size, 0);
    f[0] = 0xFF;
    f[1] = b1;
    f[2] = b2;
    f[3] = b3;
    return f;
}

} // namespace

TEST(VbriHeader, ReadsFieldsAndBuildsTable) {
    pylo::test::VbriFields v;
    // Delay and quality are not set here; the 576 and 75 expected below are the defaults of
    // VbriFields.
    v.bytes = 100000;
    v.frames = 400;
    v.scale = 2;
    v.entrySize = 3;
    v.framesPerEntry = 100;
    v.entries = {1000, 2000, 1500, 500};
    auto frame = Frame(417);
    PlaceBytes(frame, 36, pylo::test::VbriHeaderBytes(v));
    VbriHeader h;
    ASSERT_TRUE(ReadVbriHeader(frame.data(), frame.size(), h));
    EXPECT_EQ(h.delay, 576u);
    EXPECT_EQ(h.quality, 75u);
    EXPECT_EQ(h.frames, 400u);
    EXPECT_EQ(h.framesPerEntry, 100u);
    // The table holds running sums of the entries times the scale, with a leading 0: 1000 x 2 =
    // 2000, then 2000 + 2000 x 2 = 6000, and so on. Four entries therefore give five points.
    EXPECT_EQ(h.table, (std::vector<uint32_t>{0, 2000, 6000, 9000, 10000}));
    uint32_t frames = 0, bytes = 0;
    ASSERT_TRUE(PeekVbriCounts(frame.data(), frame.size(), frames, bytes));
    EXPECT_EQ(frames, 400u);
    EXPECT_EQ(bytes, 100000u);
    // The table must fit: 62 + 4 x 3 bytes.
    EXPECT_TRUE(ReadVbriHeader(frame.data(), 74, h));
    // One byte short of the table refuses the whole header, and the table filled by the earlier
    // reads must be emptied too.
    EXPECT_FALSE(ReadVbriHeader(frame.data(), 73, h));
    EXPECT_TRUE(h.table.empty());
}

TEST(VbriHeader, Refusals) {
    struct Case {
        const char* name;
        uint32_t version, entrySize;
        size_t entries;
        size_t length;
    };
    // Each case breaks one condition and keeps the others valid, so a refusal can be traced to it.
    // The length is what the reader is told; the frame itself is always 400 bytes.
    const Case cases[] = {
        {"version 2", 2, 2, 2, 200},      {"entry size 0", 1, 0, 2, 200},
        {"entry size 5", 1, 5, 2, 200},   {"table beyond the bytes", 1, 4, 65535, 400},
        {"shorter than 62", 1, 2, 0, 61},
    };
    for (const Case& c : cases) {
        pylo::test::VbriFields v;
        v.version = c.version;
        v.entrySize = c.entrySize;
        v.entries.assign(c.entries, 1);
        auto bytes = pylo::test::VbriHeaderBytes(v);
        // With 65535 entries of 4 bytes the block would run far past the frame, so it is cut to
        // the 364 bytes that fit behind offset 36.
        bytes.resize(std::min<size_t>(bytes.size(), 400 - 36));
        auto frame = Frame(400);
        PlaceBytes(frame, 36, bytes);
        VbriHeader h;
        EXPECT_FALSE(ReadVbriHeader(frame.data(), c.length, h)) << c.name;
    }
    // Entry-size refusal holds even for an empty table.
    pylo::test::VbriFields empty;
    // Without entries the table takes no bytes, so a length check alone would let this size pass.
    empty.entrySize = 0;
    auto frame = Frame(200);
    PlaceBytes(frame, 36, pylo::test::VbriHeaderBytes(empty));
    VbriHeader h;
    EXPECT_FALSE(ReadVbriHeader(frame.data(), frame.size(), h));
}

TEST(XingHeader, OffsetsByVersionAndMode) {
    struct Case {
        uint8_t b1, b2, b3;
        size_t offset; // 0: not looked for
    };
    // The offset is the 4 header bytes plus the side information: 32 bytes for MPEG-1 stereo, 17
    // for MPEG-1 mono and MPEG-2 stereo, 9 for MPEG-2 mono. The top two bits of b3 are the channel
    // mode, and 0xC0 is mono.
    const Case cases[] = {
        {0xFB, 0x90, 0x00, 36}, // MPEG-1 44.1 kHz stereo
        {0xFB, 0x90, 0xC0, 21}, // MPEG-1 mono
        {0xF3, 0x80, 0x00, 21}, // MPEG-2 22.05 kHz stereo
        {0xF3, 0x80, 0xC0, 13}, // MPEG-2 mono
        {0xE3, 0x80, 0x00, 0},  // MPEG-2.5 11.025 kHz: never read
    };
    for (const Case& c : cases) {
        // The tag is tried at all three places for each header, which proves that the reader looks
        // at one offset and does not scan. An expected offset of 0 matches none of them, so that
        // case must fail three times.
        for (size_t offset : {13u, 21u, 36u}) {
            pylo::test::XingFields x;
            x.frames = 50;
            x.bytes = 9000;
            x.table[99] = 250;
            auto frame = Frame(200, c.b1, c.b2, c.b3);
            PlaceBytes(frame, offset, pylo::test::XingHeaderBytes(x));
            XingHeader h;
            const bool found = ReadXingHeader(frame.data(), frame.size(), h, 0);
            EXPECT_EQ(found, offset == c.offset) << int(c.b1) << " " << offset;
            if (found) {
                // 7 = 1 (frames) + 2 (bytes) + 4 (table).
                EXPECT_EQ(h.flags, 7u);
                EXPECT_EQ(h.frames, 50u);
                EXPECT_EQ(h.bytes, 9000u);
                EXPECT_EQ(h.table[99], 250);
                // 120 = tag 4 + flags 4 + frames 4 + bytes 4 + table 100 + quality 4. The full
                // size is required although the quality flag is not set here.
                EXPECT_FALSE(ReadXingHeader(frame.data(), offset + 119, h, 0)) << "needs 120 bytes";
            }
        }
    }
}

TEST(XingHeader, FlagsAndTags) {
    pylo::test::XingFields x;
    x.hasFrames = false;
    x.hasTable = false;
    x.hasQuality = true;
    x.bytes = 1234;
    x.quality = 57;
    auto frame = Frame(200);
    PlaceBytes(frame, 36, pylo::test::XingHeaderBytes(x));
    XingHeader h;
    ASSERT_TRUE(ReadXingHeader(frame.data(), frame.size(), h, 0));
    // 10 = 2 (bytes) + 8 (quality). Fields that are absent take no space, so the byte count
    // follows the flags at once and the quality follows the byte count.
    EXPECT_EQ(h.flags, 10u);
    EXPECT_EQ(h.frames, 0u);
    EXPECT_EQ(h.bytes, 1234u);
    EXPECT_EQ(h.quality, 57u);
    // The count starts at 9 to show that an absent field is written as 0, not left as it was.
    uint32_t frames = 9, bytes = 0;
    ASSERT_TRUE(PeekXingCounts(frame.data(), frame.size(), 44100, 2, frames, bytes));
    EXPECT_EQ(frames, 0u);
    // One channel at 44.1 kHz moves the search to offset 21, where this frame has no tag.
    EXPECT_FALSE(PeekXingCounts(frame.data(), frame.size(), 44100, 1, frames, bytes));

    // "Info" is refused by both functions that deliver counts, though the block is otherwise the
    // same.
    x.tag = "Info";
    auto info = Frame(200);
    PlaceBytes(info, 36, pylo::test::XingHeaderBytes(x));
    EXPECT_FALSE(ReadXingHeader(info.data(), info.size(), h, 0));
    EXPECT_FALSE(PeekXingCounts(info.data(), info.size(), 44100, 2, frames, bytes));
}

// A header frame is recognised by its tag at every rate, "Info" included,
// at the offset its MPEG version and channel mode give.
TEST(VbrHeaderFrame, TagsAtTheOffsetOfVersionAndMode) {
    const struct {
        const char* name;
        uint8_t b1, b2, b3; // header bytes 1 to 3
        size_t offset;
    } frames[] = {
        {"MPEG-1 stereo 44.1 kHz", 0xFB, 0x90, 0x00, 36},
        {"MPEG-1 mono 48 kHz", 0xFB, 0x94, 0xC0, 21},
        {"MPEG-2 stereo 22.05 kHz", 0xF3, 0x90, 0x00, 21},
        {"MPEG-2 mono 16 kHz", 0xF3, 0x98, 0xC0, 13},
        {"MPEG-2.5 stereo 8 kHz", 0xE3, 0x98, 0x40, 21},
        {"MPEG-2.5 mono 11.025 kHz", 0xE3, 0x90, 0xC0, 13},
    };
    for (const auto& f : frames) {
        for (const char* tag : {"Xing", "Info"}) {
            SCOPED_TRACE(std::string(f.name) + " " + tag);
            pylo::test::XingFields x;
            x.tag = tag;
            auto frame = Frame(300, f.b1, f.b2, f.b3);
            PlaceBytes(frame, f.offset, pylo::test::XingHeaderBytes(x));
            EXPECT_TRUE(IsVbrHeaderFrame(frame.data(), frame.size()));
            // Only three of the four tag bytes are within the given length.
            EXPECT_FALSE(IsVbrHeaderFrame(frame.data(), f.offset + 3)) << "tag cut off";
            // A tag one byte late must not count, since a match anywhere in the frame could be
            // audio data.
            auto shifted = Frame(300, f.b1, f.b2, f.b3);
            PlaceBytes(shifted, f.offset + 1, pylo::test::XingHeaderBytes(x));
            EXPECT_FALSE(IsVbrHeaderFrame(shifted.data(), shifted.size()));
        }
    }
    pylo::test::VbriFields v;
    v.entries = {100};
    // The VBRI block sits at 36, 32 bytes behind the frame header, and is found by its own tag.
    auto vbri = Frame(300);
    PlaceBytes(vbri, 36, pylo::test::VbriHeaderBytes(v));
    EXPECT_TRUE(IsVbrHeaderFrame(vbri.data(), vbri.size()));
    EXPECT_FALSE(IsVbrHeaderFrame(Frame(300).data(), 300)) << "an audio frame";
}
