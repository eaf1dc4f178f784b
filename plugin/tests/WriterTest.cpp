// Writing through the interface object with the real encoder: the file's
// layout (tag, frames, record, trailer) and the refusals.
#include "BitrateTable.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "RecordingHost.h"
#include "SettingsText.h"
#include "TempDir.h"
#include "plugin/PyloMp3Interface.h"
#include "plugin/PyloMp3PrivateSettings.h"
#include "pylo/host/PyloEntry.h"
#include "zorcore/UString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

namespace pylo {
namespace {

using test::Bytes;
using test::RecordingBlock;
using test::RecordingSink;
using test::RecordingWriteEnd;
using test::RecordingWriteStart;

constexpr const char* kId3v2 = "4E90DB4D-FA57-4BE3-87FF-C841090BF8D3";
constexpr const char* kId3v1 = "9DF32EEE-CB52-4BA0-B6F9-3D29AC9F14A0";

std::u16string Settings(int32_t bps, int32_t type, int32_t quality) {
    return test::SettingsText(bps, type, quality);
}

// 16-bit little-endian sine samples for one channel.
std::vector<uint8_t> Sine16(size_t frames, int32_t rate, double hz) {
    std::vector<uint8_t> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const auto v =
            static_cast<int16_t>(std::lround(8000 * std::sin(6.283185307 * hz * i / rate)));
        out[2 * i] = static_cast<uint8_t>(v & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    return out;
}

// One file written through selectors 17, 18 and 19.
struct Writing {
    RecordingSink sink;
    RecordingWriteStart start;
    PyloMp3Interface interface;
    PyloHandle<PyloMp3Encoder>* handle = nullptr;

    Writing(const std::string& path, int32_t channels, int32_t rate, std::u16string settings) {
        start.format.sink = &sink;
        start.format.channels = channels;
        start.format.sampleRate = rate;
        start.format.sampleType = 20;
        start.format.settings = std::move(settings);
        start.path = zorcore::FromUtf8(path);
    }
    int32_t Begin() {
        const int32_t status =
            interface.DispatchSelector(pylo::host::kSelectorBeginWrite, nullptr, &start);
        handle = static_cast<PyloHandle<PyloMp3Encoder>*>(start.writer);
        return status;
    }
    int32_t Write(uint64_t position, size_t frames, int32_t sampleType = 20) {
        RecordingBlock block;
        block.format.sampleType = sampleType;
        block.position = position;
        block.frameCount = frames;
        for (int32_t c = 0; c < start.format.channels; ++c)
            // At least one sample: an empty array reads as a missing channel.
            block.channelData.push_back(
                Sine16(std::max<size_t>(frames, 1), start.format.sampleRate, 440.0 * (c + 1)));
        return interface.DispatchSelector(pylo::host::kSelectorWriteSamples, handle, &block);
    }
    int32_t End(std::vector<test::MetadataChunk> chunks = {}) {
        RecordingWriteEnd end;
        end.format.chunks = std::move(chunks);
        const int32_t status =
            interface.DispatchSelector(pylo::host::kSelectorEndWrite, handle, &end);
        handle = nullptr;
        return status;
    }
};

// Position of the record whose length word is `length`, or -1.
long FindRecord(const Bytes& file, uint32_t length) {
    for (size_t i = 0; i + 10 <= file.size(); ++i) {
        if (file[i] == 0xB4 && file[i + 3] == (length >> 24) &&
            file[i + 4] == ((length >> 16) & 0xFF) && file[i + 5] == ((length >> 8) & 0xFF) &&
            file[i + 6] == (length & 0xFF) && file[i + 7] == 0 && file[i + 8] == 0)
            return static_cast<long>(i);
    }
    return -1;
}

bool IsFrameSync(const Bytes& file, size_t at) {
    return at + 1 < file.size() && file[at] == 0xFF && (file[at + 1] & 0xE0) == 0xE0;
}

TEST(Writer, EmptyTagFramesRecordAndHostTrailer) {
    test::TempDir dir;
    const std::string path = dir.File("out.mp3");
    Writing w(path, 2, 44100, Settings(128000, 0, 4));
    ASSERT_EQ(w.Begin(), 0);
    EXPECT_EQ(w.start.slot5, 16);
    EXPECT_EQ(w.start.description, u"MP3 128 Kbps CBR OFL");
    // The file is written beside the path and appears there at end-write.
    const Bytes emptyTag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0x16, 0, 0, 0, 0, 0, 0,
                            0,   0,   0,   0, 0, 0, 0, 0, 0, 0,    0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(w.Write(0, 10000), 0);
    ASSERT_EQ(w.Write(10000, 0), 0); // an empty block writes nothing
    ASSERT_EQ(w.Write(10000, 2345), 0);
    Bytes trailer(128, 'x');
    std::memcpy(trailer.data(), "TAG", 3);
    ASSERT_EQ(w.End({{kId3v1, trailer}}), 0);

    const Bytes file = test::ReadFileBytes(path);
    ASSERT_GT(file.size(), 32u + 128u);
    EXPECT_TRUE(std::equal(emptyTag.begin(), emptyTag.end(), file.begin()));
    EXPECT_TRUE(IsFrameSync(file, 32));
    EXPECT_TRUE(std::equal(trailer.begin(), trailer.end(), file.end() - 128));
    const long record = FindRecord(file, 12345);
    EXPECT_GT(record, 32);
    EXPECT_LT(record, 32 + 3000);
}

// 5.1 through the three write selectors: the lowest VBR quality (encoder
// quality 5, which 5.1 does not have) is written with encoder quality 4, and
// the record is patched into the first frame.
TEST(Writer, FiveOneIsWritten) {
    test::TempDir dir;
    const std::string path = dir.File("surround.mp3");
    Writing w(path, 6, 48000, Settings(192000, 1, 0));
    ASSERT_EQ(w.Begin(), 0);
    EXPECT_EQ(w.start.description, u"MP3 Low Bitrate (48000 Hz) VBR OFL");
    ASSERT_EQ(w.Write(0, 20000), 0);
    ASSERT_EQ(w.Write(20000, 4321), 0);
    ASSERT_EQ(w.End(), 0);
    const Bytes file = test::ReadFileBytes(path);
    EXPECT_TRUE(IsFrameSync(file, 32));
    const long record = FindRecord(file, 24321);
    EXPECT_GT(record, 32);
    EXPECT_LT(record, 32 + 3000);
}

TEST(Writer, HostTagBytesWhateverTheirSizeField) {
    struct Case {
        const char* name;
        uint8_t sizeBytes[4];
    };
    // The bytes say 1000, 0 or exactly their own 290 bytes of tag body.
    const Case cases[] = {
        {"larger", {0, 0, 7, 0x68}}, {"zero", {0, 0, 0, 0}}, {"own", {0, 0, 2, 0x22}}};
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string path = dir.File("tagged.mp3");
        Bytes tag(300, 0x41);
        std::memcpy(tag.data(), "ID3\x04\x00\x00", 6);
        std::memcpy(tag.data() + 6, c.sizeBytes, 4);
        Writing w(path, 1, 32000, Settings(64000, 0, 4));
        w.start.format.chunks = {{"1BADF00D-0000-0000-0000-000000000000", Bytes(5, 1)},
                                 {kId3v2, tag}};
        ASSERT_EQ(w.Begin(), 0) << c.name;
        ASSERT_EQ(w.Write(0, 5000), 0) << c.name;
        ASSERT_EQ(w.End(), 0) << c.name;
        const Bytes file = test::ReadFileBytes(path);
        ASSERT_GT(file.size(), 300u) << c.name;
        EXPECT_TRUE(std::equal(tag.begin(), tag.end(), file.begin())) << c.name;
        EXPECT_TRUE(IsFrameSync(file, 300)) << c.name;
        const long record = FindRecord(file, 5000);
        EXPECT_GT(record, 300) << c.name;
        EXPECT_LT(record, 300 + 3000) << c.name;
        // No trailer from the host: the file ends with the last frame.
        EXPECT_NE(std::memcmp(file.data() + file.size() - 128, "TAG", 3), 0) << c.name;
    }
}

// A tag whose last 128 bytes happen to begin with "TAG" is still the tag: the
// trailer at the end is the host's.
TEST(Writer, TrailerIsAlwaysTheHosts) {
    test::TempDir dir;
    const std::string path = dir.File("t.mp3");
    Bytes tag(300, 0x20);
    std::memcpy(tag.data(), "ID3\x03\x00\x00\x00\x00\x02\x22", 10);
    std::memcpy(tag.data() + 300 - 128, "TAG", 3);
    Bytes trailer(128, 'h');
    std::memcpy(trailer.data(), "TAG", 3);
    Writing w(path, 2, 44100, Settings(128000, 0, 4));
    w.start.format.chunks = {{kId3v2, tag}};
    ASSERT_EQ(w.Begin(), 0);
    ASSERT_EQ(w.Write(0, 3000), 0);
    ASSERT_EQ(w.End({{kId3v1, trailer}}), 0);
    const Bytes file = test::ReadFileBytes(path);
    EXPECT_TRUE(std::equal(tag.begin(), tag.end(), file.begin()));
    EXPECT_TRUE(std::equal(trailer.begin(), trailer.end(), file.end() - 128));
}

TEST(Writer, ReplacesAnExistingFile) {
    test::TempDir dir;
    const std::string path = dir.File("old.mp3");
    test::WriteFileBytes(path, Bytes(100000, 0x55));
    Writing w(path, 2, 48000, Settings(192000, 0, 4));
    ASSERT_EQ(w.Begin(), 0);
    ASSERT_EQ(w.Write(0, 4800), 0);
    ASSERT_EQ(w.End(), 0);
    const Bytes file = test::ReadFileBytes(path);
    EXPECT_EQ(std::count(file.begin(), file.end(), 0x55) < 1000, true);
    EXPECT_LT(file.size(), 100000u);
}

// The names in a folder.
std::set<std::string> FolderNames(const test::TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

// A disk that fills during the write costs neither the old file nor memory:
// end-write fails, the old file stays byte for byte and nothing else is left
// in the folder. Bytes lost to a failed block fail end-write even when there
// is room again by then.
TEST(Writer, AFailedWriteKeepsTheOldFile) {
    struct Case {
        const char* name;
        int32_t rate, bps;
        size_t frames; // written in blocks of one second
        bool roomAgainAtEnd;
    };
    // Under 1 MiB of MP3 stays in the stream's buffer until the record is
    // patched; more than that reaches the disk while blocks are written.
    const Case cases[] = {{"full at end-write", 44100, 128000, 5 * 44100, false},
                          {"full while writing", 32000, 320000, 30 * 32000, true}};
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string path = dir.File("old.mp3");
        Bytes old(20000);
        for (size_t i = 0; i < old.size(); ++i)
            old[i] = static_cast<uint8_t>(i * 7);
        test::WriteFileBytes(path, old);
        Writing w(path, 2, c.rate, Settings(c.bps, 0, 4));
        test::FileSizeLimit full(16384);
        ASSERT_EQ(w.Begin(), 0) << c.name;
        bool blockFailed = false;
        for (size_t at = 0; at < c.frames && !blockFailed; at += c.rate) {
            const int32_t status = w.Write(at, std::min<size_t>(c.rate, c.frames - at));
            ASSERT_TRUE(status == 0 || status == -10) << c.name;
            blockFailed = status != 0;
        }
        EXPECT_EQ(blockFailed, c.roomAgainAtEnd) << c.name;
        if (c.roomAgainAtEnd)
            full.Lift();
        EXPECT_EQ(w.End(), -1) << c.name;
        full.Lift();
        EXPECT_EQ(test::ReadFileBytes(path), old) << c.name;
        EXPECT_EQ(FolderNames(dir), std::set<std::string>{"old.mp3"}) << c.name;
    }
}

// A block whose frames cannot reach the disk is an encoding failure (-10):
// one block of 30 s at 320 kbit/s is more than the stream's 1 MiB buffer
// holds, so its bytes go to the full disk while it is written. End-write then
// fails and leaves no file.
TEST(Writer, ABlockThatCannotBeWrittenIsAnEncodingFailure) {
    test::TempDir dir;
    const std::string path = dir.File("full.mp3");
    Writing w(path, 2, 32000, Settings(320000, 0, 4));
    test::FileSizeLimit full(16384);
    ASSERT_EQ(w.Begin(), 0);
    EXPECT_EQ(w.Write(0, 30 * 32000), -10);
    full.Lift();
    EXPECT_EQ(w.End(), -1);
    EXPECT_TRUE(FolderNames(dir).empty());
}

// The ID3v2 tag, the host's or the empty one, is written and flushed by
// begin-write: a destination that takes no bytes fails it with the tag's
// message, hands the host no writer and leaves the old file alone.
TEST(Writer, ATagThatCannotBeWrittenFailsBeginWrite) {
    struct Case {
        const char* name;
        bool hostTag;
        std::u16string error;
    };
    const Case cases[] = {{"empty tag", false, u"Error writing empty MP3 ID3v2 tag."},
                          {"host tag", true, u"Error writing MP3 ID3v2 tag."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.File("old.mp3");
        const Bytes old(100, 0x33);
        test::WriteFileBytes(path, old);
        Writing w(path, 2, 44100, Settings(128000, 0, 4));
        if (c.hostTag) {
            Bytes tag(300, 0x41);
            std::memcpy(tag.data(), "ID3\x03\x00\x00\x00\x00\x02\x22", 10);
            w.start.format.chunks = {{kId3v2, tag}};
        }
        test::FileSizeLimit full(0);
        EXPECT_EQ(w.Begin(), -1);
        full.Lift();
        EXPECT_EQ(w.start.writer, nullptr);
        ASSERT_EQ(w.sink.errors.size(), 1u);
        EXPECT_EQ(w.sink.errors[0], c.error);
        EXPECT_EQ(test::ReadFileBytes(path), old);
        EXPECT_EQ(FolderNames(dir), std::set<std::string>{"old.mp3"});
    }
}

TEST(Writer, RefusedSettingsLeaveTheOldFileAndReport) {
    struct Case {
        const char* name;
        int32_t channels, rate, bps;
    };
    const Case cases[] = {{"no row below 16 kbps stereo", 2, 44100, 8000},
                          {"no 5.1 row below 128 kbps", 6, 44100, 96000},
                          {"a negative rate", 2, -44100, 128000},
                          {"a header's absurd rate", 2, 2147483647, 128000}};
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string path = dir.File("keep.mp3");
        test::WriteFileBytes(path, Bytes(10, 7));
        Writing w(path, c.channels, c.rate, Settings(c.bps, 0, 4));
        EXPECT_EQ(w.Begin(), -1) << c.name;
        EXPECT_EQ(w.start.writer, nullptr) << c.name;
        ASSERT_EQ(w.sink.errors.size(), 1u) << c.name;
        EXPECT_EQ(w.sink.errors[0], u"Error 1 creating file " + zorcore::FromUtf8(path) +
                                        u".  The destination may be full or no longer available.")
            << c.name;
        EXPECT_EQ(test::ReadFileBytes(path), Bytes(10, 7)) << c.name;
    }
}

// Every bitrate the tables offer can be written at each rate its row allows.
TEST(Writer, EveryTableBitrateOpens) {
    test::TempDir dir;
    const zorcore::UString path = zorcore::FromUtf8(dir.File("row.mp3"));
    for (int32_t channels : {1, 2, 6}) {
        for (const BitrateRow* row = BitrateTableFor(channels); row->bitrate != 0; ++row) {
            for (int32_t rate : row->allowedRates) {
                if (rate == 0)
                    continue;
                int32_t error = -1;
                EXPECT_NE(
                    PyloMp3Encoder::Create(path, rate, channels, row->bitrate, false, 0, error),
                    nullptr)
                    << channels << " ch " << row->bitrate << " bit/s " << rate << " Hz";
                EXPECT_EQ(error, 0);
            }
        }
    }
}

TEST(Writer, UnwritablePathFailsWithoutAFile) {
    test::TempDir dir;
    const std::string path = dir.File("missing/folder/out.mp3");
    Writing w(path, 2, 44100, Settings(128000, 0, 4));
    EXPECT_EQ(w.Begin(), -1);
    ASSERT_EQ(w.sink.errors.size(), 1u);
    EXPECT_EQ(w.sink.errors[0], u"Error 2 creating file " + zorcore::FromUtf8(path) +
                                    u".  The destination may be full or no longer available.");
    EXPECT_EQ(w.start.description, u"MP3 128 Kbps CBR OFL"); // given before the failure
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Writer, BlocksOutOfOrderOrUnreadableAreRefused) {
    test::TempDir dir;
    const std::string path = dir.File("order.mp3");
    Writing w(path, 2, 44100, Settings(128000, 0, 4));
    ASSERT_EQ(w.Begin(), 0);
    EXPECT_EQ(w.Write(1152, 100), -6);   // the first block must start at 0
    EXPECT_EQ(w.Write(0, 1000, 11), -6); // unknown sample type, nothing encoded
    EXPECT_EQ(w.Write(0, 1000), 0);
    EXPECT_EQ(w.Write(1152, 1000), -6); // gap
    EXPECT_EQ(w.Write(999, 1000), -6);  // overlap
    RecordingBlock missing;
    missing.position = 1000;
    missing.frameCount = 10;
    missing.channelData = {Sine16(10, 44100, 440), {}};
    EXPECT_EQ(w.interface.DispatchSelector(pylo::host::kSelectorWriteSamples, w.handle, &missing),
              -6);
    RecordingBlock huge;
    huge.position = 1000;
    huge.frameCount = uint64_t{1} << 32;
    huge.channelData = {Bytes(2), Bytes(2)};
    EXPECT_EQ(w.interface.DispatchSelector(pylo::host::kSelectorWriteSamples, w.handle, &huge), -6);
    EXPECT_EQ(w.Write(1000, 1000), 0);
    ASSERT_EQ(w.End(), 0);
    EXPECT_GE(FindRecord(test::ReadFileBytes(path), 2000), 32);
}

TEST(Writer, HostTagChunkLookup) {
    const Bytes tagA = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 1, 0xAA};
    const Bytes tagB = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 1, 0xBB};
    test::MetadataChunk unreadable{kId3v2, tagA};
    unreadable.readFails = true;
    test::MetadataChunk noInfo{kId3v2, tagA};
    noInfo.infoFails = true;
    test::MetadataChunk huge{kId3v2, tagA};
    huge.declaredSize = uint64_t{1} << 32;
    test::MetadataChunk lowerCase{"4e90db4d-fa57-4be3-87ff-c841090bf8d3", tagB};
    struct Case {
        const char* name;
        std::vector<test::MetadataChunk> chunks;
        size_t tagSize;
        uint8_t lastTagByte;
    };
    const Case cases[] = {
        {"a failed read passes to the next chunk", {unreadable, {kId3v2, tagB}}, 11, 0xBB},
        {"a chunk without info is passed over", {noInfo, {kId3v2, tagB}}, 11, 0xBB},
        {"identifiers compare as GUIDs", {lowerCase}, 11, 0xBB},
        {"4 GiB or more counts as absent", {huge, {kId3v2, tagB}}, 32, 0},
        {"the trailer type is not a tag", {{kId3v1, tagA}}, 32, 0},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        Writing w(dir.File("t.mp3"), 1, 44100, Settings(64000, 0, 4));
        w.start.format.chunks = c.chunks;
        ASSERT_EQ(w.Begin(), 0) << c.name;
        ASSERT_EQ(w.Write(0, 2000), 0) << c.name;
        EXPECT_EQ(w.End(), 0) << c.name;
        const Bytes file = test::ReadFileBytes(dir.File("t.mp3"));
        ASSERT_GT(file.size(), c.tagSize) << c.name;
        EXPECT_EQ(file[c.tagSize - 1], c.lastTagByte) << c.name;
        EXPECT_TRUE(IsFrameSync(file, c.tagSize)) << c.name;
    }
}

// Texts call every non-zero type VBR; only type 1 sets the encoder up for VBR.
TEST(Writer, OnlyCompressionTypeOneEncodesVbr) {
    for (int32_t type : {1, 2, -1}) {
        test::TempDir dir;
        const std::string path = dir.File("vbr.mp3");
        Writing w(path, 2, 44100, Settings(128000, type, 4));
        ASSERT_EQ(w.Begin(), 0) << type;
        EXPECT_EQ(w.start.description, u"MP3 Highest Quality (44100 Hz) VBR OFL") << type;
        ASSERT_EQ(w.Write(0, 44100), 0) << type;
        ASSERT_EQ(w.End(), 0) << type;
        // VBR frames differ in size; 128 kbps CBR frames at 44100 Hz are 417 or 418 bytes.
        const Bytes file = test::ReadFileBytes(path);
        std::set<uint8_t> bitrateIndexes;
        for (size_t at = 32; at + 4 < file.size();) {
            if (!IsFrameSync(file, at))
                break;
            const int index = file[at + 2] >> 4;
            bitrateIndexes.insert(static_cast<uint8_t>(index));
            static const int kKbps[] = {0,   32,  40,  48,  56,  64,  80,  96,
                                        112, 128, 160, 192, 224, 256, 320, 0};
            const int padding = (file[at + 2] >> 1) & 1;
            if (kKbps[index] == 0)
                break;
            at += 144 * kKbps[index] * 1000 / 44100 + padding;
        }
        if (type == 1)
            EXPECT_GT(bitrateIndexes.size(), 1u) << type;
        else
            EXPECT_EQ(bitrateIndexes, std::set<uint8_t>{9}) << type; // 128 kbps throughout
    }
}

TEST(Writer, VbrDescriptionNamesQualityAndRate) {
    test::TempDir dir;
    Writing w(dir.File("vbr.mp3"), 2, 44100, Settings(128000, 1, 2));
    ASSERT_EQ(w.Begin(), 0);
    EXPECT_EQ(w.start.description, u"MP3 Medium Quality (44100 Hz) VBR OFL");
    EXPECT_EQ(w.End(), 0);
}

} // namespace
} // namespace pylo
