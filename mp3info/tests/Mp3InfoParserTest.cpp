/*
 * Checks Mp3InfoParser by writing generated or LAME-encoded files to disk, running create, parse,
 * read and destroy on a handle, and comparing the record that comes back. The cases cover the
 * mp3PRO decision, the size up to which a file is not examined, ID3v2 skipping, and where bitrate
 * and duration come from: a usable VBRI or Xing header, else file length and detected bitrate.
 * Result 0 does not prove that audio was found, since a short file also gives 0 with a zeroed
 * record.
 */
#include "mp3info/Mp3InfoParser.h"

#include "FileBytes.h"
#include "Id3Fixture.h"
#include "LameFiles.h"
#include "Mp3ProFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace mp3info;
using fixture::SbrCrcMode;
using pylo::test::SbrHeaderFields;

namespace {

// The starting result of -2 is neither of the values the tests expect from Parse (0 and -1), so a
// file that would not open stands out.
struct Outcome {
    int result = -2;
    Mp3FileInfo info;
};

Outcome ParsePath(const std::string& path) {
    Outcome out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr) << path;
    if (!f)
        return out;
    Mp3InfoHandle* h = nullptr;
    EXPECT_EQ(Mp3InfoParser::Create(&h), 0);
    out.result = Mp3InfoParser::Parse(h, f);
    EXPECT_EQ(std::ftell(f), 0) << "the caller's position is kept";
    // GetInfo returns a pointer, so the record is copied out before Destroy ends the handle's
    // life.
    out.info = *Mp3InfoParser::GetInfo(h);
    EXPECT_EQ(Mp3InfoParser::Destroy(h), 0);
    std::fclose(f);
    return out;
}

Outcome ParseBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    // One directory serves all calls in the run, so a repeated name such as vbri.mp3 overwrites
    // the earlier file, which has been parsed by then.
    static const pylo::test::TempDir dir;
    const std::string path = dir.File(name);
    pylo::test::WriteFileBytes(path, bytes);
    return ParsePath(path);
}

// bodySize leaves out the 10-byte header and, when footer sets flag 0x10, the 10-byte footer:
// Tag(3000) gives 3,010 or 3,020 bytes.
std::vector<uint8_t> Tag(uint32_t bodySize, bool footer = false) {
    pylo::test::Id3v2Spec spec;
    spec.bodySize = bodySize;
    spec.flags = footer ? 0x10 : 0;
    return pylo::test::Id3v2Tag(spec);
}

// A synthetic low-rate file: `element(i)` gives frame i's ancillary bytes.
std::vector<uint8_t> LowRateFile(unsigned channels,
                                 std::function<std::vector<uint8_t>(size_t)> element,
                                 unsigned versionBits = 2, unsigned rateIndex = 0,
                                 size_t frames = 64) {
    auto s = fixture::LowRateStream(channels, frames, versionBits, rateIndex);
    s.ancillary = std::move(element);
    return pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(s));
}

std::vector<uint8_t> WithXingFirst(unsigned channels) {
    auto s = fixture::LowRateStream(channels, 64);
    s.ancillary = [channels](size_t) { return fixture::SbrElement(channels); };
    auto frames = pylo::test::BuildSyntheticFrames(s);
    pylo::test::XingFields x;
    x.frames = 64;
    x.bytes = 64 * 208;
    // PutXing zeroes the frame behind its side information, so frame 0 loses its SBR element while
    // frames 1 to 63 keep theirs.
    fixture::PutXing(frames[0], x);
    return pylo::test::Concatenate(frames);
}

} // namespace

TEST(Mp3InfoParser, Mp3ProDecision) {
    SbrHeaderFields version1;
    version1.version = 1;
    SbrHeaderFields initial;
    // Start 5 leaves all six table fields at their initial values, a header that the SBR decoder
    // does not accept as valid.
    initial.start = 5;
    auto always = [](std::vector<uint8_t> bytes) { return [bytes](size_t) { return bytes; }; };
    auto headerFirst = [](unsigned ch) {
        return [ch](size_t i) { return fixture::SbrElement(ch, i % 10 == 0); };
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        uint32_t mp3Pro;
        uint32_t outputRate = 0;
        uint32_t outputChannels = 0;
    };
    // The positive cases double a core rate of 22.05, 24 or 16 kHz, and a payload with a right CRC
    // is enough even without a header. In the mismatch case a two-channel frame carries tag 15,
    // where ExtractSbrPayload expects 12 or 14; without the CRC flag it returns 0 as well.
    const Case cases[] = {
        {"mono with header", LowRateFile(1, headerFirst(1)), 1, 44100, 1},
        {"stereo with header", LowRateFile(2, headerFirst(2)), 1, 44100, 2},
        {"24 kHz core", LowRateFile(2, headerFirst(2), 2, 1), 1, 48000, 2},
        {"16 kHz core", LowRateFile(1, headerFirst(1), 2, 2), 1, 32000, 1},
        {"no header in the first frame", LowRateFile(2, always(fixture::SbrElement(2, false))), 1,
         44100, 2},
        {"wrong CRC", LowRateFile(1, always(fixture::SbrElement(1, true, SbrCrcMode::Wrong))), 0},
        {"wrong CRC, no header",
         LowRateFile(2, always(fixture::SbrElement(2, false, SbrCrcMode::Wrong))), 0},
        {"no CRC flag", LowRateFile(1, always(fixture::SbrElement(1, true, SbrCrcMode::NoFlag))),
         0},
        {"channel-mode mismatch", LowRateFile(2, always(fixture::SbrElement(1))), 0},
        {"header of version 1",
         LowRateFile(1, always(fixture::SbrElement(1, true, SbrCrcMode::Right, version1))), 0},
        {"header with initial values",
         LowRateFile(1, always(fixture::SbrElement(1, true, SbrCrcMode::Right, initial))), 0},
        {"44.1 kHz core", LowRateFile(2, headerFirst(2), 3, 0), 0},
        {"Xing first frame", WithXingFirst(2), 0},
        {"no payload", LowRateFile(2, nullptr), 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        const Outcome o = ParseBytes("pro" + std::to_string(index++) + ".mp3", c.file);
        EXPECT_EQ(o.result, 0) << c.name;
        EXPECT_EQ(o.info.mp3Pro, c.mp3Pro) << c.name;
        if (c.mp3Pro) {
            EXPECT_EQ(o.info.outputSampleRate, c.outputRate) << c.name;
            EXPECT_EQ(o.info.sampleRate, c.outputRate / 2) << c.name;
            EXPECT_EQ(o.info.outputChannels, c.outputChannels) << c.name;
        } else {
            EXPECT_EQ(o.info.outputSampleRate, o.info.sampleRate) << c.name;
        }
    }
}

TEST(Mp3InfoParser, ShortFilesAreNotExamined) {
    const auto stream = LowRateFile(1, [](size_t i) { return fixture::SbrElement(1, i == 0); });
    // Tag plus at most 8,192 bytes: nothing is read, the record stays zero.
    std::vector<uint8_t> tagged = Tag(1000);
    // Tag(1000) takes 1,010 bytes, so the file has 9,202 and exactly 8,192 of them follow the tag.
    // The single byte appended further down is enough to get the stream examined.
    tagged.insert(tagged.end(), stream.begin(), stream.begin() + 8192);
    const Outcome o = ParseBytes("short.mp3", tagged);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.info.mp3Pro, 0u);
    EXPECT_EQ(o.info.sampleRate, 0u);
    tagged.push_back(0);
    EXPECT_EQ(ParseBytes("short1.mp3", tagged).info.mp3Pro, 1u);
}

TEST(Mp3InfoParser, Id3v2TagSetsTheFirstWindow) {
    const auto stream = LowRateFile(2, nullptr, 3, 0, 80); // MPEG-1 128 kbit/s, 417-byte frames
    for (bool footer : {false, true}) {
        std::vector<uint8_t> file = Tag(3000, footer);
        const size_t audioStart = file.size();
        ASSERT_EQ(audioStart, footer ? 3020u : 3010u);
        file.insert(file.end(), stream.begin(), stream.end());
        const Outcome o = ParseBytes(footer ? "id3f.mp3" : "id3.mp3", file);
        ASSERT_EQ(o.result, 0);
        EXPECT_EQ(o.info.bitrate, 128000u);
        // The tag must not count as audio: 80 frames of 417 bytes are 33,360 bytes, or 2,085 ms at
        // 128 kbit/s, and a 3,010-byte tag would add 188 ms.
        EXPECT_EQ(o.info.durationMs,
                  static_cast<uint32_t>(1000.0 * (file.size() - audioStart) * 8 / 128000))
            << footer;
    }
}

TEST(Mp3InfoParser, LameFilesAreNeverMp3Pro) {
    struct Case {
        const char* name;
        const char* options;
        unsigned rate, channels;
        bool xing;
    };
    // fi_cbr128 differs from its notag twin in that LAME writes an Info header into the first
    // frame; xing is false for it because that tag is not read.
    const Case cases[] = {
        {"fi_cbr128", "-b 128", 44100, 2, false}, {"fi_cbr128_notag", "-t -b 128", 44100, 2, false},
        {"fi_vbr_v4", "-V 4", 44100, 2, true},    {"fi_22k_mono", "-b 32", 22050, 1, false},
        {"fi_24k_vbr", "-V 6", 24000, 2, true},   {"fi_16k", "-b 24", 16000, 1, false},
    };
    for (const Case& c : cases) {
        const std::string path = pylo::test::LameFile(c.name, c.options, 3.0, c.rate, c.channels);
        ASSERT_FALSE(path.empty()) << c.name;
        const auto file = pylo::test::ReadFileBytes(path);
        const Outcome o = ParsePath(path);
        EXPECT_EQ(o.result, 0) << c.name;
        EXPECT_EQ(o.info.mp3Pro, 0u) << c.name;
        EXPECT_EQ(o.info.sampleRate, c.rate) << c.name;
        EXPECT_EQ(o.info.outputSampleRate, c.rate) << c.name;
        EXPECT_EQ(o.info.channels, c.channels) << c.name;
        EXPECT_EQ(o.info.outputChannels, c.channels) << c.name;
        EXPECT_EQ(o.info.vbrHeader, c.xing ? 1u : 0u) << c.name;
        EXPECT_EQ(o.info.vbr, c.xing ? 1u : 0u) << c.name;
        if (!c.xing) {
            EXPECT_EQ(o.info.durationMs,
                      static_cast<uint32_t>(1000.0 * file.size() * 8 / o.info.bitrate))
                << c.name;
        } else {
            // Both files with xing set are stereo, so the tag follows 4 header bytes plus 32 bytes
            // of side information in MPEG-1 or 17 in MPEG-2. The count is big-endian.
            const size_t at = (c.rate > 24000 ? 36 : 21) + 8; // frame count after tag and flags
            const uint32_t frames =
                uint32_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
            const unsigned spf = c.rate > 24000 ? 1152 : 576;
            EXPECT_NEAR(o.info.durationMs, frames * spf * 1000.0 / c.rate, 1.0) << c.name;
            // The encoder adds delay and padding and ends on a whole frame, so three seconds of
            // input come out slightly longer.
            EXPECT_NEAR(o.info.durationMs, 3000.0, 80.0) << c.name;
        }
    }
}

TEST(Mp3InfoParser, VbrHeadersAndBitratePatterns) {
    // VBRI in a 22.05 kHz stream, and one with zero frames.
    for (uint32_t vbriFrames : {64u, 0u}) {
        auto s = fixture::LowRateStream(2, 64, 2, 0);
        s.frame.bitrateIndex = 12; // 128 kbit/s: 417 bytes
        auto frames = pylo::test::BuildSyntheticFrames(s);
        pylo::test::VbriFields v;
        v.frames = vbriFrames;
        v.bytes = 64 * 417;
        v.entries = {417 * 32, 417 * 32};
        v.framesPerEntry = 32;
        // VBRI sits 32 bytes behind the 4-byte frame header whatever the channel mode, unlike
        // Xing, whose offset depends on version and mode.
        pylo::test::PlaceBytes(frames[0], 36, pylo::test::VbriHeaderBytes(v));
        const Outcome o = ParseBytes("vbri.mp3", pylo::test::Concatenate(frames));
        EXPECT_EQ(o.info.vbr, 1u);
        EXPECT_EQ(o.info.vbrHeader, 1u);
        // 576 samples at 22,050 Hz last about 26.12 ms, so 64 frames give 1,671 ms after
        // truncation and zero frames give 0.
        const float frameMs = 576.0f / 22050.0f * 1000.0f;
        EXPECT_EQ(o.info.durationMs, static_cast<uint32_t>(frameMs * vbriFrames));
        // A zero frame count gives no duration to divide by, so the bitrate cannot come from the
        // header. With 64 frames it is 26,688 * 8 bits over 1.672 s, about 127.7 kbit/s.
        if (vbriFrames == 0)
            EXPECT_EQ(o.info.bitrate, 128000u) << "the detected bitrate stays";
        else
            EXPECT_NEAR(o.info.bitrate, v.bytes * 8.0 / (64 * frameMs / 1000.0), 1.0);
    }
    // Xing without a frame count; and "Info", which is not read.
    for (const char* tag : {"Xing", "Info"}) {
        auto s = fixture::LowRateStream(1, 64);
        auto frames = pylo::test::BuildSyntheticFrames(s);
        pylo::test::XingFields x;
        x.tag = tag;
        // Without a frame count a Xing header still marks the file as variable, but bitrate and
        // duration come from the frames and the file length; the 4,000 bytes given here show up in
        // neither.
        x.hasFrames = false;
        x.bytes = 4000;
        fixture::PutXing(frames[0], x);
        const auto file = pylo::test::Concatenate(frames);
        const Outcome o = ParseBytes("xing.mp3", file);
        const bool xing = std::string(tag) == "Xing";
        EXPECT_EQ(o.info.vbrHeader, xing ? 1u : 0u) << tag;
        EXPECT_EQ(o.info.vbr, xing ? 1u : 0u) << tag;
        EXPECT_EQ(o.info.bitrate, 64000u) << tag;
        EXPECT_EQ(o.info.durationMs, static_cast<uint32_t>(1000.0 * file.size() * 8 / 64000))
            << tag;
    }
    // A Xing header with more frames than the file can hold is not trusted:
    // the duration comes from the file's length and the detected bitrate.
    {
        auto s = fixture::LowRateStream(1, 64);
        auto frames = pylo::test::BuildSyntheticFrames(s);
        pylo::test::XingFields x;
        x.frames = 0xFFFFFFFFu;
        x.bytes = 4000;
        fixture::PutXing(frames[0], x);
        const auto file = pylo::test::Concatenate(frames);
        const Outcome o = ParseBytes("xing_bogus.mp3", file);
        // Unlike the header without a count, this one is dropped entirely, so both flags stay 0.
        EXPECT_EQ(o.info.vbrHeader, 0u);
        EXPECT_EQ(o.info.vbr, 0u);
        EXPECT_EQ(o.info.bitrate, 64000u);
        EXPECT_EQ(o.info.durationMs, static_cast<uint32_t>(1000.0 * file.size() * 8 / 64000));
    }
    // Alternating bitrates: period 2, not variable.
    auto s = fixture::LowRateStream(2, 80, 3, 0);
    // Even frames use 128 kbit/s and odd ones 192, so the reported 160 is their mean.
    s.bitrateIndex = [](size_t i) { return i % 2 ? 11u : 9u; };
    const Outcome o =
        ParseBytes("alt.mp3", pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(s)));
    EXPECT_EQ(o.info.bitrate, 160000u);
    EXPECT_EQ(o.info.vbr, 0u);
}

TEST(Mp3InfoParser, BadInput) {
    std::vector<uint8_t> noise(30000);
    uint32_t x = 12345;
    for (auto& b : noise) {
        x = x * 1103515245u + 12345u;
        // Clearing the top bit rules out 0xFF, which begins a frame sync; the fixed seed makes the
        // noise the same on each run.
        b = static_cast<uint8_t>(x >> 24) & 0x7F; // no sync bytes
    }
    Outcome o = ParseBytes("noise.mp3", noise);
    EXPECT_EQ(o.result, -1);
    EXPECT_EQ(o.info.mp3Pro, 0u);

    // A stream that breaks off: the windows before the end still decide.
    auto stream = LowRateFile(
        1, [](size_t) { return fixture::SbrElement(1); }, 2, 0, 200);
    stream.resize(stream.size() - 100);
    o = ParseBytes("cut.mp3", stream);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.info.mp3Pro, 1u);

    // Noise first, a stream later: the second window finds it.
    std::vector<uint8_t> late(noise.begin(), noise.begin() + 9000);
    const auto tail = LowRateFile(2, nullptr, 3, 0, 60);
    late.insert(late.end(), tail.begin(), tail.end());
    o = ParseBytes("late.mp3", late);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.info.sampleRate, 44100u);
}

TEST(Mp3InfoParser, HandleInterface) {
    EXPECT_EQ(Mp3InfoParser::Create(nullptr), -1);
    // The tag is right but the pointer behind it is null, so a matching tag alone does not make a
    // handle valid.
    Mp3InfoHandle forged = {{'M', 'p', '3', 'I'}, nullptr};
    EXPECT_EQ(Mp3InfoParser::Parse(&forged, stdin), -1);
    EXPECT_EQ(Mp3InfoParser::GetInfo(&forged), nullptr);
    EXPECT_EQ(Mp3InfoParser::Destroy(&forged), -1);
    EXPECT_EQ(Mp3InfoParser::Parse(nullptr, stdin), -1);
    char buffer[80];
    // LibraryInfo returns 0 even for a refused handle, so only the fill character can show that
    // the start of the buffer was not written.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(Mp3InfoParser::LibraryInfo(&forged, buffer), 0);
    EXPECT_EQ(buffer[0], 'x');

    Mp3InfoHandle* h = nullptr;
    ASSERT_EQ(Mp3InfoParser::Create(&h), 0);
    EXPECT_EQ(std::string(h->tag, 4), "Mp3I");
    const Mp3FileInfo* info = Mp3InfoParser::GetInfo(h);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bitrate, 0u);
    EXPECT_EQ(Mp3InfoParser::LibraryInfo(h, buffer), 0);
    // Two strings share the buffer, the first at offset 0 and the second at 40, so the caller must
    // provide room for both.
    EXPECT_STREQ(buffer, "Aug  7 2006 sbr: Aug  7 2006");
    EXPECT_STREQ(buffer + 40, "1.0.4 sbr: 2.1");
    EXPECT_EQ(Mp3InfoParser::Parse(h, nullptr), -1);
    EXPECT_EQ(Mp3InfoParser::Destroy(h), 0);
}
