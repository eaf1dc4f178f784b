/*
 * Checks the scans for ID3 tags at both ends of a stream and the audio range that LocateAudioData
 * derives from them. ParseId3v2Header looks at the start and FindId3v1Trailer at the last 128
 * bytes; neither depends on the other. LocateAudioData combines both and drops a leading tag that
 * would reach beyond the audio. Most cases run on byte vectors in memory, and the last test on
 * files made by ffmpeg.
 */
#include "Id3TagScan.h"
#include "plugin/AudioDataRange.h"

#include "zorcore/IMemoryByteStream.h"
#include "zorcore/IPlatformByteStream.h"
#include "zorcore/StreamException.h"
#include "zorcore/StreamFlags.h"

#include "FileBytes.h"
#include "Id3Fixture.h"
#include "RunCommand.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace pylo;
using namespace pylo::test;

namespace {

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// Builds just the ten header bytes, with revision and flags 0. The digits can thus claim a size
// that no following bytes back up.
Bytes Header(uint8_t major, Bytes digits) {
    return Concat({{'I', 'D', '3', major, 0, 0}, digits});
}

// The length includes the ten header bytes, and major is also reported for some headers that are
// rejected.
struct HeaderCase {
    const char* name;
    Bytes file;
    bool found;
    uint64_t length;
    int32_t major;
};

} // namespace

// Each size digit carries seven bits: 00 00 02 01 is 2 * 128 + 1 = 257, plus 10 for the header
// gives 267. With 01 80 the top bit falls on the bit of the digit before it, so the size is 128
// and the length 138, where adding would give 266. The size is not compared with the stream, so
// ten bytes claiming an eleventh still count as a tag.
TEST(ParseId3v2Header, HeaderTable) {
    const Bytes audio(300, 0x55);
    const HeaderCase cases[] = {
        {"v2.2", Concat({Id3v2Tag({2, 0, 0, 40}), audio}), true, 50, 2},
        {"v2.3", Concat({Id3v2Tag({3, 0, 0, 64}), audio}), true, 74, 3},
        {"v2.4 with footer: footer not counted", Concat({Id3v2Tag({4, 0, 0x10, 64}), audio}), true,
         74, 4},
        {"unsynchronisation flag", Concat({Id3v2Tag({3, 0, 0x80, 100}), audio}), true, 110, 3},
        {"extended header flag", Concat({Id3v2Tag({4, 0, 0x40, 100}), audio}), true, 110, 4},
        {"version 0 is accepted", Header(0, {0, 0, 0, 1}), true, 11, 0},
        {"version 5", Header(5, {0, 0, 0, 1}), false, 0, 5},
        {"version 255", Header(255, {0, 0, 0, 1}), false, 0, 255},
        {"empty tag", Header(3, {0, 0, 0, 0}), false, 0, 3},
        {"00 00 02 01", Header(3, {0, 0, 2, 1}), true, 267, 3},
        {"7F 7F 7F 7F", Header(3, {0x7F, 0x7F, 0x7F, 0x7F}), true, 268435465, 3},
        {"top bit overlaps", Header(3, {0, 0, 1, 0x80}), true, 138, 3},
        {"9 bytes", Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 1}, false, 0, 0},
        {"no ID3", Concat({Bytes{'I', 'D', '4', 3, 0, 0, 0, 0, 1, 0}, audio}), false, 0, 0},
    };
    for (const HeaderCase& c : cases) {
        zorcore::IMemoryByteStream stream(c.file);
        // The starting values differ from the expected ones, so the function has to write its
        // outputs on failure too.
        uint64_t length = 99;
        int32_t major = -1;
        int32_t revision = -1;
        EXPECT_EQ(ParseId3v2Header(stream, length, major, revision), c.found) << c.name;
        EXPECT_EQ(length, c.length) << c.name;
        EXPECT_EQ(major, c.major) << c.name;
    }
}

// The marker must stand exactly 128 bytes before the end. One byte appended after the trailer
// hides it, and a shorter file cannot hold one.
TEST(FindId3v1Trailer, TrailerTable) {
    const Bytes trailer = Id3v1Trailer("x");
    const struct {
        const char* name;
        Bytes file;
        bool found;
    } cases[] = {
        {"exactly 128 bytes", trailer, true},
        {"127 bytes", Bytes(trailer.begin() + 1, trailer.end()), false},
        {"after audio", Concat({Bytes(500, 0xFF), Id3v1Trailer("t")}), true},
        {"TAG not at size - 128", Concat({Id3v1Trailer("t"), Bytes(1, 0)}), false},
        {"empty", Bytes{}, false},
    };
    for (const auto& c : cases) {
        zorcore::IMemoryByteStream stream(c.file);
        uint64_t length = 99;
        EXPECT_EQ(FindId3v1Trailer(stream, length), c.found) << c.name;
        EXPECT_EQ(length, c.found ? 128u : 0u) << c.name;
    }
}

namespace {

// A stream whose reads fail, as a broken disk would.
class FailingStream final : public zorcore::IByteStream {
  public:
    bool ReadByte(uint8_t&) override { throw Fail(); }
    uint32_t ReadBlock(void*, uint32_t) override { throw Fail(); }
    void CurPos(uint64_t) override {}
    uint64_t CurPos() const override { return 0; }
    // Long enough for either kind of tag, so a scan cannot give up on the size alone and has to
    // run into the failing read.
    uint64_t Length() const override { return 4096; }

  private:
    static zorcore::StreamException Fail() {
        return zorcore::StreamException(zorcore::StreamException::Kind::Read, "broken");
    }
};

} // namespace

// The exceptions must not leave the scan functions. With no tag found, the audio range falls back
// to the whole stream, 0 to 4096.
TEST(Id3TagScan, StreamErrorsGiveNoTag) {
    FailingStream stream;
    uint64_t length = 99;
    int32_t major = -1;
    int32_t revision = -1;
    EXPECT_FALSE(FindId3v1Trailer(stream, length));
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(ParseId3v2Header(stream, length, major, revision));
    EXPECT_EQ(length, 0u);
    const AudioDataRange range = LocateAudioData(stream);
    EXPECT_EQ(range.start, 0u);
    EXPECT_EQ(range.end, 4096u);
}

// A leading tag counts only if it ends at or before the trailer, or the end of the file without
// one. The digits 02 40 give 320 + 10 = 330, past the trailer at 310, so the tag is ignored and
// the range starts at 0. The digits 02 2C give 300 + 10 = 310, which just fits and leaves an empty
// range.
TEST(LocateAudioData, RangeTable) {
    const Bytes audio(300, 0x55);
    const Bytes v1 = Id3v1Trailer("t");
    const struct {
        const char* name;
        Bytes file;
        uint64_t start, end, v2Length, v1Length;
    } cases[] = {
        {"no tags", audio, 0, 300, 0, 0},
        {"both tags, scanned independently", Concat({Id3v2Tag({3, 0, 0, 90}), audio, v1}), 100, 400,
         100, 128},
        {"tag claims past the end of the file", Concat({Header(3, {0, 0, 0x7F, 0x7F}), audio}), 0,
         310, 0, 0},
        {"tag claims into the trailer", Concat({Header(4, {0, 0, 2, 0x40}), audio, v1}), 0, 310, 0,
         128},
        {"tag fills everything before the trailer", Concat({Header(3, {0, 0, 2, 0x2C}), audio, v1}),
         310, 310, 310, 128},
    };
    for (const auto& c : cases) {
        zorcore::IMemoryByteStream stream(c.file);
        const AudioDataRange range = LocateAudioData(stream);
        EXPECT_EQ(range.start, c.start) << c.name;
        EXPECT_EQ(range.end, c.end) << c.name;
        EXPECT_EQ(range.id3v2Length, c.v2Length) << c.name;
        EXPECT_EQ(range.id3v1Length, c.v1Length) << c.name;
        // Code that subtracts start from end in unsigned arithmetic relies on this order.
        EXPECT_LE(range.start, range.end) << c.name;
    }
}

// A peer writes both tags; the audio range must start on the first frame sync.
TEST(LocateAudioData, FindsTheFramesOfATaggedPeerFile) {
    TempDir dir;
    for (const char* version : {"3", "4"}) {
        const std::string path = dir.File(std::string("tagged") + version + ".mp3");
        const CommandResult made = RunCommand(
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:duration=0.3 "
            "-c:a libmp3lame -b:a 128k -metadata title=Scan -id3v2_version " +
                std::string(version) + " -write_id3v1 1 -write_xing 0 " + ShellQuote(path),
            true);
        // Needs an ffmpeg with libmp3lame on the machine; without it the test fails here and is
        // not skipped.
        ASSERT_EQ(made.exitCode, 0) << made.output;
        const Bytes bytes = ReadFileBytes(path);
        zorcore::IPlatformByteStream stream(zorcore::File(zorcore::FromUtf8(path)),
                                            zorcore::kStreamFlagsDefault);
        const AudioDataRange range = LocateAudioData(stream);
        EXPECT_EQ(range.id3v2Major, version[0] - '0');
        EXPECT_EQ(range.id3v1Length, 128u);
        EXPECT_EQ(range.end, bytes.size() - 128);
        // Guards the two byte reads below, which would otherwise run past the vector if the range
        // were wrong.
        ASSERT_LT(range.start + 1, bytes.size());
        EXPECT_EQ(bytes[range.start], 0xFF) << "version " << version;
        // An MPEG audio frame starts with eleven set bits: a full 0xFF byte and the top three bits
        // of the next one. The lower five bits vary with the format and are masked out.
        EXPECT_EQ(bytes[range.start + 1] & 0xE0, 0xE0) << "version " << version;
    }
}
