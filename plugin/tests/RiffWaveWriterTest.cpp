/*
 * Checks the wave writer by writing files, then looking at their raw bytes and reading them back
 * with RiffChunkReader and WaveFormatReader. A file is made in a fixed order: Open, WriteFormat, a
 * BeginChunk and EndChunk pair around each body, then Close, which patches the sizes in the
 * header. Most tests keep the writer in an inner scope, so that it is gone before the file is
 * examined. The cases cover pad bytes, the switch to RF64 above 4 GiB, the forms of the format
 * chunk and decoding by ffmpeg.
 */
#include "plugin/RiffWaveWriter.h"
#include "plugin/FourCC.h"
#include "plugin/RiffChunkReader.h"
#include "plugin/WaveFormatReader.h"
#include "zorcore/ChannelLayout.h"

#include "FileBytes.h"
#include "RiffFixture.h"
#include "RunCommand.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace pylo;
using namespace pylo::test;

namespace {

zorcore::File FileAt(const std::string& path) {
    return zorcore::File(zorcore::FromUtf8(path));
}

// Base format for the tests: 32-bit float with all bits valid. WithEncoding turns it into other
// sample types.
WaveFormatInfo FloatFormat(int32_t channels, uint32_t rate, std::vector<uint32_t> ids) {
    WaveFormatInfo f;
    f.sampleRate = rate;
    f.channels = channels;
    f.bytesPerSample = 4;
    f.bitsPerSample = 32;
    f.validBits = 32;
    f.encoding = kWaveEncodingFloat;
    f.channelIds = std::move(ids);
    return f;
}

// BeginChunk returns the offset of the chunk header, and EndChunk needs that value to fill in the
// size. The body therefore starts at the returned offset + 8. The block length is 32 bits, so this
// helper is for small bodies; the large file test moves the end of the chunk instead.
uint64_t WriteDataChunk(RiffWaveWriter& w, const Bytes& data) {
    const uint64_t start = w.BeginChunk(DataChunkId());
    w.Stream().WriteBlock(data.data(), static_cast<uint32_t>(data.size()));
    w.EndChunk(start);
    return start;
}

// The range at to at + n must lie inside b, since nothing here checks it.
std::string Text(const Bytes& b, size_t at, size_t n) {
    return std::string(b.begin() + at, b.begin() + at + n);
}

} // namespace

TEST(RiffWaveWriter, WritesWhatTheReaderReadsBack) {
    TempDir dir;
    // A counting pattern instead of one repeated byte, so that data shifted by a few bytes does
    // not compare equal.
    const Bytes data = [] {
        Bytes d(1000);
        for (size_t i = 0; i < d.size(); ++i) {
            d[i] = static_cast<uint8_t>(i);
        }
        return d;
    }();
    // Reserving puts a 36-byte JUNK chunk at 12, which moves the format chunk from 12 to 48.
    // Everything else must be the same in both files.
    for (bool reserve : {true, false}) {
        const std::string path = dir.File(reserve ? "reserved.wav" : "plain.wav");
        {
            RiffWaveWriter w;
            w.Open(FileAt(path), WaveFormId(), reserve, false);
            EXPECT_TRUE(w.IsOpen());
            w.WriteFormat(FloatFormat(2, 44100, zormediatypes::CreateStereoChannelLayout()));
            WriteDataChunk(w, data);
            w.Close(250);
            EXPECT_FALSE(w.IsOpen());
        }
        const Bytes file = ReadFileBytes(path);
        EXPECT_EQ(Text(file, 0, 4), "RIFF");
        // The RIFF size leaves out the 8 bytes of the id and of the size field itself.
        EXPECT_EQ(GetLe(file, 4, 4), file.size() - 8);
        const size_t fmtAt = reserve ? 48 : 12;
        if (reserve) {
            EXPECT_EQ(Text(file, 12, 4), "JUNK");
            // 28 bytes is the length of a ds64 body without table entries, so a growing file can
            // turn this chunk into ds64 in place without moving what follows.
            EXPECT_EQ(GetLe(file, 16, 4), 28u);
            EXPECT_EQ(Text(file, 20, 28), "reserved for RF64 ds64 chunk");
        }
        const RiffChunkReader chunks(FileAt(path), false);
        ASSERT_EQ(chunks.Status(), 0);
        EXPECT_EQ(chunks.Header().formType, WaveFormId());
        EXPECT_EQ(chunks.Header().riffSize, file.size() - 8);
        const auto fmt = FindFmtChunk(chunks.Chunks());
        ASSERT_NE(fmt, chunks.Chunks().end());
        EXPECT_EQ(fmt->headerOffset, fmtAt);
        EXPECT_EQ(fmt->size, 18u) << "stereo in the host's layout is plain WAVEFORMATEX";
        const WaveFormatInfo info = WaveFormatReader(FileAt(path), chunks, false).Format();
        EXPECT_EQ(info.formatTag, kWaveTagFloat);
        EXPECT_EQ(info.encoding, kWaveEncodingFloat);
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.sampleRate, 44100u);
        EXPECT_EQ(info.bitsPerSample, 32u);
        const auto found = RiffChunkReader::FindChunks(chunks.Chunks(), DataChunkId());
        ASSERT_EQ(found.size(), 1u);
        // The format chunk takes 8 + 18 = 26 bytes and the data header 8, so the samples start at
        // 46 in the plain file and at 82 in the reserved one.
        EXPECT_EQ(found[0].dataOffset, fmtAt + 26 + 8);
        EXPECT_EQ(found[0].size, data.size());
        // Comparing up to the end of the file also shows that nothing was written behind the
        // samples.
        EXPECT_EQ(Bytes(file.begin() + found[0].dataOffset, file.end()), data);
    }
}

TEST(RiffWaveWriter, OddChunkGetsAZeroPadByte) {
    TempDir dir;
    const std::string path = dir.File("odd.wav");
    {
        RiffWaveWriter w;
        w.Open(FileAt(path), WaveFormId(), false, true);
        const uint64_t start = w.BeginChunk(StringToFourCC("LIST"));
        w.Stream().WriteBlock("abc", 3);
        w.EndChunk(start);
        WriteDataChunk(w, Bytes(4, 9));
        w.Close(0);
    }
    const Bytes file = ReadFileBytes(path);
    // The header, then 8 + 3 + 1 bytes for LIST and 8 + 4 for data.
    ASSERT_EQ(file.size(), 12u + 12 + 12);
    // The size field holds the real length without the pad byte. The pad sits at 12 + 8 + 3 = 23
    // and has to be zero, because RiffChunkReader takes a non-zero byte there as the start of the
    // next header.
    EXPECT_EQ(GetLe(file, 16, 4), 3u);
    EXPECT_EQ(file[23], 0);
    EXPECT_EQ(Text(file, 24, 4), "data");
    const RiffChunkReader chunks(FileAt(path), false);
    ASSERT_EQ(chunks.Chunks().size(), 2u);
    EXPECT_EQ(chunks.Chunks()[1].headerOffset, 24u);
}

TEST(RiffWaveWriter, OpenEmptiesAnExistingFile) {
    TempDir dir;
    const std::string path = dir.File("old.wav");
    // Far longer than the new file and filled with a byte that the new content does not contain,
    // so that leftovers show up both in the length and in the count.
    WriteFileBytes(path, Bytes(100000, 0xEE));
    {
        RiffWaveWriter w;
        w.Open(FileAt(path), WaveFormId(), true, false);
        WriteDataChunk(w, Bytes(10, 1));
        w.Close(5);
    }
    const Bytes file = ReadFileBytes(path);
    ASSERT_EQ(file.size(), 12u + 36 + 18);
    EXPECT_EQ(GetLe(file, 4, 4), file.size() - 8);
    EXPECT_EQ(std::count(file.begin(), file.end(), 0xEE), 0) << "no stale bytes";
}

TEST(RiffWaveWriter, ResetLeavesTheSizesUnpatched) {
    TempDir dir;
    const std::string path = dir.File("reset.wav");
    RiffWaveWriter w;
    w.Open(FileAt(path), WaveFormId(), false, false);
    WriteDataChunk(w, Bytes(10, 1));
    // Reset closes the file without the final patching that Close does. The chunk had already been
    // ended, so its own size is in place while the RIFF size stays 0.
    w.Reset();
    EXPECT_FALSE(w.IsOpen());
    const Bytes file = ReadFileBytes(path);
    ASSERT_EQ(file.size(), 30u);
    EXPECT_EQ(GetLe(file, 4, 4), 0u) << "RIFF size not patched";
    EXPECT_EQ(GetLe(file, 16, 4), 10u) << "the chunk itself was ended";
    // Asking for the stream of a writer that is not open is an error the caller can catch, not a
    // null result.
    EXPECT_THROW(w.Stream(), std::logic_error);
}

// A "data" chunk of 4 GiB and more, written sparsely by ending it further on.
TEST(RiffWaveWriter, LargeDataTurnsTheFileIntoRf64) {
    TempDir dir;
    // One more than 2^32: it does not fit a 32-bit size field and it is odd, so this also covers
    // the pad byte behind a large chunk.
    const uint64_t dataSize = (uint64_t{1} << 32) + 1;
    const struct {
        const char* name;
        bool reserve;
        bool destroy; // let the destructor close it
    } cases[] = {
        {"closed", true, false}, {"destroyed", true, true}, {"not reserved", false, false}};
    for (const auto& c : cases) {
        const std::string path = dir.File(std::string(c.name) + ".wav");
        uint64_t dataStart = 0;
        {
            RiffWaveWriter w;
            w.Open(FileAt(path), WaveFormId(), c.reserve, false);
            w.WriteFormat(FloatFormat(1, 48000, zormediatypes::CreateMonoChannelLayout()));
            dataStart = w.BeginChunk(DataChunkId());
            // The second argument states where the body ends. No samples are written, so the gap
            // takes hardly any disk space where sparse files are supported, and the next chunk
            // starts behind the pad byte.
            w.EndChunk(dataStart, dataStart + 8 + dataSize);
            const uint64_t list = w.BeginChunk(StringToFourCC("LIST"));
            w.Stream().WriteBlock("INFO", 4);
            w.EndChunk(list);
            if (!c.destroy) {
                w.Close(777);
            }
        }
        // One pad byte, then 12 bytes of LIST. With reserved space dataStart is 12 + 36 + 26 = 74,
        // so the length is 4294967392 and the ds64 RIFF size 4294967384.
        const uint64_t length = dataStart + 8 + dataSize + 1 + 12;
        EXPECT_EQ(FileAt(path).Size(), length) << c.name;
        const Bytes head = ReadFileRange(path, 0, 128);
        EXPECT_EQ(Text(head, 0, 4), c.reserve ? "RF64" : "RIFF") << c.name;
        // Sizes that do not fit are written as 0xFFFFFFFF, with or without reserved space.
        EXPECT_EQ(GetLe(head, 4, 4), 0xFFFFFFFFu) << c.name;
        EXPECT_EQ(GetLe(ReadFileRange(path, dataStart + 4, 4), 0, 4), 0xFFFFFFFFu) << c.name;
        const RiffChunkReader chunks(FileAt(path), false);
        const auto data = RiffChunkReader::FindChunks(chunks.Chunks(), DataChunkId());
        const auto list = RiffChunkReader::FindChunks(chunks.Chunks(), StringToFourCC("LIST"));
        // Without reserved space there is no room for ds64, so the file stays RIFF and the true
        // sizes are not stored. The checks after this block read ds64 fields and apply only to the
        // other two cases.
        if (!c.reserve) {
            EXPECT_EQ(Text(head, 12, 4), "fmt ");
            ASSERT_EQ(data.size(), 1u);
            EXPECT_EQ(data[0].size, 0xFFFFFFFFu) << "only the 32-bit size is known";
            continue;
        }
        EXPECT_EQ(Text(head, 12, 4), "ds64") << c.name;
        EXPECT_EQ(GetLe(head, 16, 4), 28u);
        // From 20 on, the ds64 body holds the RIFF size, the data size and the sample count with 8
        // bytes each, then the 4-byte count of table entries.
        EXPECT_EQ(GetLe(head, 20, 8), length - 8);
        EXPECT_EQ(GetLe(head, 28, 8), dataSize);
        // The count is known only to the caller of Close. The destructor still patches the sizes
        // but has to leave the count at 0.
        EXPECT_EQ(GetLe(head, 36, 8), c.destroy ? 0u : 777u) << c.name;
        EXPECT_EQ(GetLe(head, 44, 4), 0u);
        EXPECT_EQ(chunks.Header().riffSize, length - 8);
        ASSERT_EQ(data.size(), 1u) << c.name;
        EXPECT_EQ(data[0].dataOffset, dataStart + 8);
        EXPECT_EQ(data[0].size, dataSize);
        ASSERT_EQ(list.size(), 1u) << c.name;
        EXPECT_EQ(list[0].headerOffset, dataStart + 8 + dataSize + 1) << "after the pad byte";
        EXPECT_EQ(list[0].size, 4u);
    }
}

namespace {

// What one format must look like in the file and after reading it back. The two can differ from
// the input: ADPCM goes in, but PCM is written and read.
struct FmtExpect {
    const char* name;
    WaveFormatInfo info;
    // 18 bytes for the plain form plus cbSize more: 18 + 22 = 40 for the extensible form, 18 + 3 =
    // 21 with three extra bytes.
    size_t bodySize;
    uint32_t tag;
    uint32_t cbSize;
    // Checked only for a 40-byte body, because the plain form has no field for it.
    uint32_t mask;
    int32_t readEncoding;
};

// Works on a copy and keeps rate, channels and ids. The bits should be a multiple of 8, as
// bytesPerSample is bits / 8.
WaveFormatInfo WithEncoding(WaveFormatInfo f, WaveSampleEncoding e, uint32_t bits) {
    f.encoding = e;
    f.bitsPerSample = bits;
    f.validBits = bits;
    f.bytesPerSample = bits / 8;
    return f;
}

} // namespace

TEST(RiffWaveWriter, FormatChunkTable) {
    const auto stereo = zormediatypes::CreateStereoChannelLayout();
    WaveFormatInfo withExtra = WithEncoding(FloatFormat(2, 44100, stereo), kWaveEncodingPcm, 16);
    withExtra.extraBytes = {1, 2, 3};
    // The plain form serves mono and stereo, even when the stereo ids come in reverse order. Six
    // channels with ids 100 to 105 need the extensible tag 0xFFFE, and their mask 0x3F has one bit
    // per channel. B-format uses the extensible form too, but its ids are 0 and give an empty
    // mask.
    const FmtExpect cases[] = {
        {"float 5.1", FloatFormat(6, 48000, {100, 101, 102, 103, 104, 105}), 40, 0xFFFE, 22, 0x3F,
         kWaveEncodingFloat},
        {"PCM stereo layout", WithEncoding(FloatFormat(2, 44100, stereo), kWaveEncodingPcm, 16), 18,
         1, 0, 0, kWaveEncodingPcm},
        {"float mono layout", FloatFormat(1, 44100, zormediatypes::CreateMonoChannelLayout()), 18,
         3, 0, 0, kWaveEncodingFloat},
        {"out of table order",
         WithEncoding(FloatFormat(2, 44100, {101, 100}), kWaveEncodingPcm, 16), 18, 1, 0, 0,
         kWaveEncodingPcm},
        {"ADPCM is written as PCM",
         WithEncoding(FloatFormat(2, 44100, stereo), kWaveEncodingMsAdpcm, 16), 18, 1, 0, 0,
         kWaveEncodingPcm},
        {"B-format float without a mask",
         WithEncoding(FloatFormat(4, 48000, {0, 0, 0, 0}), kWaveEncodingBFormatFloat, 32), 40,
         0xFFFE, 22, 0, kWaveEncodingBFormatFloat},
        {"extra bytes follow the head", withExtra, 21, 1, 3, 0, kWaveEncodingPcm},
    };
    TempDir dir;
    for (const FmtExpect& c : cases) {
        const std::string path = dir.File("fmt.wav");
        {
            RiffWaveWriter w;
            w.Open(FileAt(path), WaveFormId(), false, false);
            w.WriteFormat(c.info);
            w.Close(0);
        }
        const Bytes file = ReadFileBytes(path);
        // The body starts at 20, after the 12-byte file header and the 8-byte chunk header. The
        // file may be one byte longer than the sum, because a body of 21 bytes gets a pad byte.
        ASSERT_GE(file.size(), 20u + c.bodySize) << c.name;
        EXPECT_EQ(GetLe(file, 16, 4), c.bodySize) << c.name;
        EXPECT_EQ(GetLe(file, 20, 2), c.tag) << c.name;
        // Average bytes per second, at offset 8 of the body. For the 5.1 case this is 48000 * 4 *
        // 6 = 1152000.
        EXPECT_EQ(GetLe(file, 20 + 8, 4),
                  c.info.sampleRate * c.info.bytesPerSample * c.info.channels)
            << c.name;
        EXPECT_EQ(GetLe(file, 20 + 16, 2), c.cbSize) << c.name;
        if (c.bodySize == 40) {
            EXPECT_EQ(GetLe(file, 20 + 20, 4), c.mask) << c.name;
        }
        const RiffChunkReader chunks(FileAt(path), false);
        const WaveFormatInfo back = WaveFormatReader(FileAt(path), chunks, false).Format();
        EXPECT_EQ(back.encoding, c.readEncoding) << c.name;
        EXPECT_EQ(back.channels, c.info.channels) << c.name;
        EXPECT_EQ(back.bitsPerSample, c.info.bitsPerSample) << c.name;
        // Only the extensible form stores which channel is which, so the ids are not expected to
        // survive the plain form. The plain form is checked for its extra bytes instead.
        if (c.bodySize == 40) {
            EXPECT_EQ(back.channelIds, c.info.channelIds) << c.name;
        } else {
            EXPECT_EQ(back.extraBytes, c.info.extraBytes) << c.name;
        }
    }
}

// A peer decodes the float wave files the writer makes, sample for sample.
TEST(RiffWaveWriter, PeerReadsTheFloatFiles) {
    TempDir dir;
    const struct {
        int32_t channels;
        std::vector<uint32_t> ids;
        bool reserve;
    } cases[] = {{2, zormediatypes::CreateStereoChannelLayout(), true},
                 {6, {100, 101, 102, 103, 104, 105}, false}};
    for (const auto& c : cases) {
        const size_t frames = 4800;
        std::vector<float> samples(frames * c.channels);
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = 0.5f * std::sin(0.01f * static_cast<float>(i));
        }
        const std::string path = dir.File("float.wav");
        {
            RiffWaveWriter w;
            w.Open(FileAt(path), WaveFormId(), c.reserve, false);
            w.WriteFormat(FloatFormat(c.channels, 48000, c.ids));
            Bytes data(samples.size() * 4);
            // Copies the floats in the byte order of the host, which has to be little-endian to
            // match both the wave file and the f32le output.
            std::memcpy(data.data(), samples.data(), data.size());
            WriteDataChunk(w, data);
            w.Close(frames);
        }
        const std::string raw = dir.File("float.raw");
        // Source and target are both 32-bit float, so ffmpeg has nothing to convert and the bytes
        // can be compared exactly. The -y option lets the second case overwrite float.raw.
        const CommandResult made =
            RunCommand("ffmpeg -nostdin -loglevel error -y -i " + ShellQuote(path) +
                           " -f f32le -c:a pcm_f32le " + ShellQuote(raw),
                       true);
        ASSERT_EQ(made.exitCode, 0) << made.output;
        const Bytes decoded = ReadFileBytes(raw);
        // Must hold before the memcmp, which reads as many bytes from samples as were decoded:
        // 38400 for stereo and 115200 for six channels.
        ASSERT_EQ(decoded.size(), samples.size() * 4) << c.channels;
        EXPECT_EQ(std::memcmp(decoded.data(), samples.data(), decoded.size()), 0) << c.channels;
    }
}

// Finalize called between chunks patches the header and writing goes on
// where it stopped.
TEST(RiffWaveWriter, FinalizeOnItsOwnKeepsTheWritePosition) {
    TempDir dir;
    const std::string path = dir.File("midway.wav");
    {
        RiffWaveWriter w;
        w.Open(FileAt(path), WaveFormId(), true, false);
        WriteDataChunk(w, Bytes(10, 1));
        w.Finalize(0);
        // The writer is still open here, so Finalize has to get the patched size to the disk, not
        // just into a buffer.
        EXPECT_EQ(GetLe(ReadFileBytes(path), 4, 4), 12u + 36 + 18 - 8);
        // If Finalize left the position in the header, this chunk would overwrite the start of the
        // file instead of landing at 66.
        WriteDataChunk(w, Bytes(6, 2));
        w.Close(0);
    }
    const Bytes file = ReadFileBytes(path);
    ASSERT_EQ(file.size(), 12u + 36 + 18 + 14);
    // Close patches the size a second time, from 58 to 72, to take in the chunk added after
    // Finalize.
    EXPECT_EQ(GetLe(file, 4, 4), file.size() - 8);
    const RiffChunkReader chunks(FileAt(path), false);
    // The reserved JUNK chunk is listed too, so the second data chunk has index 2.
    ASSERT_EQ(chunks.Chunks().size(), 3u);
    EXPECT_EQ(chunks.Chunks()[2].headerOffset, 66u);
    EXPECT_EQ(chunks.Chunks()[2].size, 6u);
}
