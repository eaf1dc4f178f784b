/*
 * Checks how the "fmt " chunk and the chunk list of a wave file are read, on small files built
 * here and on files made by ffmpeg. FormatOf sends a chunk body through the chunk scan and then
 * the format reader, and the table test compares the result field by field. Other tests cover the
 * channel mask conversion in both directions and the bounds of buffer field access. The last test
 * needs an ffmpeg with libmp3lame, and finds the audio data a second time by text search so that
 * the scanner is not checked against itself.
 */
#include "plugin/WaveFormatReader.h"
#include "BufferField.h"
#include "ChannelMask.h"
#include "plugin/FourCC.h"
#include "plugin/RiffChunkReader.h"

#include "FileBytes.h"
#include "RiffFixture.h"
#include "RunCommand.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace pylo;
using namespace pylo::test;

namespace {

// The first group holds format tag 3, the tag of the plain "float" case; the remaining groups are
// the tail that the PCM subformat in the table shares.
const char* const kFloatGuid = "00000003-0000-0010-8000-00aa00389b71";

// Overwrites the same fmt.wav on each call, so one folder serves a whole table. The result is
// returned by value and outlives the file and chunk reader.
WaveFormatInfo FormatOf(const TempDir& dir, const Bytes& fmtBody) {
    const std::string path = dir.File("fmt.wav");
    WriteFileBytes(path, RiffFixture().Chunk("fmt ", fmtBody).Chunk("data", Bytes(4, 0)).Build());
    const zorcore::File file(zorcore::FromUtf8(path));
    const RiffChunkReader chunks(file, false);
    return WaveFormatReader(file, chunks, false).Format();
}

// Callers pass a length below the current one; a larger one would pad with zeros instead.
Bytes Truncated(Bytes b, size_t n) {
    b.resize(n);
    return b;
}

// One chunk body and the fields expected from it. extraBytes is a count: the content of the
// extension is not compared.
struct FormatCase {
    const char* name;
    Bytes body;
    uint32_t formatTag;
    int32_t encoding;
    uint32_t bytesPerSample, bitsPerSample, validBits;
    std::vector<uint32_t> channelIds;
    size_t extraBytes;
};

} // namespace

TEST(ReadWaveFormat, FormatTable) {
    const Bytes ext12(12, 0xAB);
    // Bytes per sample follow from block size over channels: the 14-byte body has no bits field,
    // yet 4 / 2 gives 2 bytes and so 16 bits, while the MPEG case gives 1 / 2 = 0. An extension
    // that runs past the chunk yields no extra bytes. Channel ids follow the mask up to the
    // channel count: 0x3 with 6 channels is padded with zeros, and 0x63F has 8 bits set but stops
    // after six. At 39 bytes neither mask nor subformat is used.
    const FormatCase cases[] = {
        {"14-byte WAVEFORMAT", Truncated(FmtBody(1, 2, 44100, 4, 0), 14), 1, 0, 2, 16, 16, {}, 0},
        {"16-byte PCM", FmtBody(1, 2, 44100, 4, 16), 1, 0, 2, 16, 16, {}, 0},
        {"18-byte with cbSize 12 overrunning",
         Truncated(FmtExBody(1, 1, 8000, 2, 16, ext12), 18),
         1,
         0,
         2,
         16,
         16,
         {},
         0},
        {"MPEG Layer 3 with its 12 bytes",
         FmtExBody(0x55, 2, 44100, 1, 0, ext12),
         0x55,
         -1,
         0,
         0,
         0,
         {},
         12},
        {"float", FmtBody(3, 2, 48000, 8, 32), 3, 1, 4, 32, 32, {}, 0},
        {"MS ADPCM", FmtBody(2, 1, 22050, 256, 4), 2, 2, 256, 4, 4, {}, 0},
        {"IMA ADPCM", FmtBody(0x11, 1, 22050, 256, 4), 0x11, 3, 256, 4, 4, {}, 0},
        {"A-law", FmtBody(6, 1, 8000, 1, 8), 6, 4, 1, 8, 8, {}, 0},
        {"mu-law", FmtBody(7, 1, 8000, 1, 8), 7, 5, 1, 8, 8, {}, 0},
        {"GSM", FmtBody(0x31, 1, 8000, 65, 0), 0x31, 6, 65, 0, 0, {}, 0},
        {"extensible float 5.1",
         FmtExtensibleBody(6, 48000, 32, 32, 0x3F, kFloatGuid),
         0xFFFE,
         1,
         4,
         32,
         32,
         {100, 101, 102, 103, 104, 105},
         0},
        {"mask 0x3 with 6 channels",
         FmtExtensibleBody(6, 48000, 32, 32, 0x3, kFloatGuid),
         0xFFFE,
         1,
         4,
         32,
         32,
         {100, 101, 0, 0, 0, 0},
         0},
        {"mask 0x63F with 6 channels",
         FmtExtensibleBody(6, 48000, 32, 32, 0x63F, kFloatGuid),
         0xFFFE,
         1,
         4,
         32,
         32,
         {100, 101, 102, 103, 104, 105},
         0},
        {"24 in 32 bits PCM",
         FmtExtensibleBody(2, 96000, 32, 24, 0x3, "00000001-0000-0010-8000-00AA00389B71"),
         0xFFFE,
         0,
         4,
         32,
         24,
         {100, 101},
         0},
        {"B-format float",
         FmtExtensibleBody(4, 48000, 32, 32, 0, "00000003-0721-11D3-8644-C8C1CA000000"),
         0xFFFE,
         8,
         4,
         32,
         32,
         {0, 0, 0, 0},
         0},
        {"unknown subformat",
         FmtExtensibleBody(2, 48000, 16, 16, 0x3, "12345678-0000-0010-8000-00aa00389b71"),
         0xFFFE,
         -1,
         2,
         16,
         16,
         {100, 101},
         0},
        {"extensible cut below 40 bytes",
         Truncated(FmtExtensibleBody(2, 48000, 16, 16, 0x3, kFloatGuid), 39),
         0xFFFE,
         -1,
         2,
         16,
         16,
         {},
         0},
    };
    TempDir dir;
    for (const FormatCase& c : cases) {
        const WaveFormatInfo info = FormatOf(dir, c.body);
        // Unknown encodings and cut extensions still count as a successful read.
        EXPECT_EQ(info.status, 0) << c.name;
        EXPECT_EQ(info.formatTag, c.formatTag) << c.name;
        EXPECT_EQ(info.encoding, c.encoding) << c.name;
        EXPECT_EQ(info.bytesPerSample, c.bytesPerSample) << c.name;
        EXPECT_EQ(info.bitsPerSample, c.bitsPerSample) << c.name;
        EXPECT_EQ(info.validBits, c.validBits) << c.name;
        EXPECT_EQ(info.channelIds, c.channelIds) << c.name;
        EXPECT_EQ(info.extraBytes.size(), c.extraBytes) << c.name;
    }
}

TEST(ReadWaveFormat, MissingOrOversizedFmtChunk) {
    TempDir dir;
    const std::string path = dir.File("nofmt.wav");
    WriteFileBytes(path, RiffFixture().Chunk("data", Bytes(4, 0)).Build());
    const zorcore::File file(zorcore::FromUtf8(path));
    const WaveFormatInfo none =
        WaveFormatReader(file, RiffChunkReader(file, false), false).Format();
    EXPECT_EQ(none.status, WaveFormatInfo::kNoFmtChunk);
    EXPECT_EQ(none.formatTag, 0u);
    EXPECT_EQ(none.encoding, kWaveEncodingUnknown);

    // One byte more than 64 KiB. The body is all ones, so a tag of 0 shows that none of it was
    // parsed.
    const WaveFormatInfo big = FormatOf(dir, Bytes(65537, 1));
    EXPECT_EQ(big.status, WaveFormatInfo::kFmtChunkTooLarge);
    EXPECT_EQ(big.formatTag, 0u);
    EXPECT_EQ(big.encoding, kWaveEncodingUnknown);

    // The entry is made by hand, 16 bytes with the header at 12 and the body at 20, because
    // gone.wav does not exist and cannot be scanned. A body that cannot be read reports the same
    // status as an absent chunk.
    const WaveFormatInfo unread =
        WaveFormatReader(zorcore::File(zorcore::FromUtf8(dir.File("gone.wav"))),
                         RiffChunkEntry{kFmtId, 16, 12, 20}, false)
            .Format();
    EXPECT_EQ(unread.status, WaveFormatInfo::kNoFmtChunk);
    EXPECT_EQ(WaveFormatInfo().status, WaveFormatInfo::kNothingRead);
}

TEST(ChannelMask, BothDirectionsFollowTheTable) {
    std::vector<uint32_t> ids;
    // All 18 known bits. The ids do not rise with the bits (bit 6 is 107, bit 8 is 106), so the
    // mapping cannot be a plain offset.
    ChannelMaskToChannels(0x3FFFF, ids, 18);
    EXPECT_EQ(ids, (std::vector<uint32_t>{100, 101, 102, 103, 104, 105, 107, 108, 106, 109, 110,
                                          111, 112, 114, 113, 115, 117, 116}));
    uint32_t mask = 0;
    EXPECT_TRUE(ChannelsToChannelMask(ids, mask, true));
    EXPECT_EQ(mask, 0x3FFFFu);
    ChannelMaskToChannels(0xFFFC0000, ids, 2);
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 0})) << "bits 18 to 31 are ignored";
    ChannelMaskToChannels(0x6, ids, 0);
    EXPECT_EQ(ids, (std::vector<uint32_t>{101})) << "a count of 0 still takes the first bit";

    // In order, each id must sit on a higher bit than the one before, and the first misfit ends
    // the match: {101, 100} stops at 0x2. Out of order, an unknown id is skipped but still makes
    // the result false, so {100, 999, 101} gives 0x3.
    const struct {
        std::vector<uint32_t> ids;
        bool inOrder;
        bool matched;
        uint32_t mask;
    } cases[] = {
        {{101, 100}, true, false, 0x2},
        {{101, 100}, false, true, 0x3},
        {{100, 101, 102, 103, 104, 105}, true, true, 0x3F},
        {{107, 108, 106}, true, true, 0x1C0},
        {{100, 999, 101}, true, false, 0x1},
        {{100, 999, 101}, false, false, 0x3},
        {{}, true, true, 0},
    };
    // mask carries over between cases, so the empty list, coming after 0x3, also shows that the
    // call resets it.
    for (const auto& c : cases) {
        EXPECT_EQ(ChannelsToChannelMask(c.ids, mask, c.inOrder), c.matched);
        EXPECT_EQ(mask, c.mask);
    }
}

TEST(BufferField, ShortBuffersReadZerosAndIgnoreWrites) {
    ByteBuffer b = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(ReadBufferField<uint16_t>(b, 0), 0x0201u);
    // 5 + 4 is exactly the 9 bytes present; the same read at 6 would need a tenth and gives 0.
    EXPECT_EQ(ReadBufferField<uint32_t>(b, 5), 0x09080706u);
    EXPECT_EQ(ReadBufferField<uint32_t>(b, 6), 0u);
    EXPECT_EQ(ReadBufferField<uint64_t>(b, 1), 0x0908070605040302u);
    // SIZE_MAX + 1 wraps to 0, so a bounds check that adds offset and size would let this read
    // through.
    EXPECT_EQ(ReadBufferField<uint8_t>(b, SIZE_MAX), 0u);
    // A write that does not fit is dropped whole, not cut to the bytes that would fit.
    WriteBufferField<uint32_t>(b, 6, 0xFFFFFFFF);
    EXPECT_EQ(b[8], 9);
    WriteBufferField<uint16_t>(b, 7, 0xBEEF);
    EXPECT_EQ(ReadBufferField<uint16_t>(b, 7), 0xBEEFu);
}

namespace {

// Independent of the scanner: the first "data" tag in the file and the size
// stored for it (the ds64 one for RF64).
void FindDataByHand(const Bytes& file, uint64_t& offset, uint64_t& size) {
    const std::string text(file.begin(), file.end());
    // Starts after the 12 bytes of tag, size and form type.
    const size_t at = text.find("data", 12);
    // A failed assertion leaves only this helper; the caller goes on with its zero offset and
    // size.
    ASSERT_NE(at, std::string::npos);
    offset = at + 8;
    size = GetLe(file, at + 4, 4);
    if (text.compare(0, 4, "RF64") == 0) {
        // The ds64 body starts at 20 and opens with the 8-byte RIFF size, so the data size is at
        // 28. The 32-bit field cannot be used in RF64.
        size = GetLe(file, 20 + 8, 8);
    }
}

} // namespace

// Peer-made MP3-in-wave files, RIFF and RF64.
TEST(RiffChunkReader, ScansPeerWrappedMp3) {
    TempDir dir;
    for (const std::string extra : {"", "-rf64 always"}) {
        const std::string path = dir.File(extra.empty() ? "riff.wav" : "rf64.wav");
        const CommandResult made = RunCommand(
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=1000:duration=0.5 "
            "-c:a libmp3lame -b:a 128k -f wav " +
                extra + " " + ShellQuote(path),
            true);
        ASSERT_EQ(made.exitCode, 0) << made.output;
        const Bytes bytes = ReadFileBytes(path);
        const zorcore::File file(zorcore::FromUtf8(path));
        const RiffChunkReader chunks(file, false);
        ASSERT_EQ(chunks.Status(), 0) << path;
        EXPECT_EQ(chunks.Header().formType, WaveFormId());
        // The RIFF size leaves out its own tag and size field, 8 bytes. For RF64 the value has to
        // come from ds64.
        EXPECT_EQ(chunks.Header().riffSize, bytes.size() - 8) << path;
        const WaveFormatInfo info = WaveFormatReader(file, chunks, false).Format();
        EXPECT_EQ(info.status, 0);
        EXPECT_EQ(info.formatTag, kWaveTagMpegLayer3);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.sampleRate, 44100u);
        EXPECT_EQ(info.extraBytes.size(), 12u) << "the MPEG Layer 3 extension";

        const auto data = RiffChunkReader::FindChunks(chunks.Chunks(), DataChunkId());
        ASSERT_EQ(data.size(), 1u) << path;
        uint64_t offset = 0;
        uint64_t size = 0;
        FindDataByHand(bytes, offset, size);
        EXPECT_EQ(data[0].dataOffset, offset) << path;
        EXPECT_EQ(data[0].size, size) << path;
        // Not an equality, since other chunks or a pad byte may follow the data.
        EXPECT_LE(offset + size, bytes.size());
        // Guards the two byte reads below, which look for the 11 set bits of an MPEG frame sync.
        ASSERT_LT(offset + 1, bytes.size());
        EXPECT_EQ(bytes[offset], 0xFF) << "data starts on a frame";
        EXPECT_EQ(bytes[offset + 1] & 0xE0, 0xE0);
        if (!extra.empty()) {
            EXPECT_EQ(chunks.Chunks().front().id, StringToFourCC("ds64"));
            EXPECT_EQ(chunks.Chunks().front().headerOffset, 12u);
        }
    }
}
