// The reading commands as programs: `mp3tool decode` (the decoder handle on
// its own) and `pylo-host info` / `pylo-host decode` (reading through the
// module), on streams made by lame and by the test-side frame assembler.
#include "FileBytes.h"
#include "Id3Fixture.h"
#include "LameFiles.h"
#include "Mpg123Reference.h"
#include "OriginalLengthStream.h"
#include "PcmWave.h"
#include "RunCommand.h"
#include "TempDir.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace pylo::test;

// The path is joined without a separator, so it must begin with a slash.
std::string Tool(const std::string& relative) {
    return ShellQuote(BinaryDir() + relative);
}

// The result of one decode. The samples are interleaved: channel c of frame i is at i * channels +
// c. They stay empty when the command failed.
struct Decoded {
    int exitCode = -1;
    std::map<std::string, std::string> keys;
    std::vector<float> samples;
};

// Every call with the same directory writes the same out.f32. Earlier results survive because the
// samples are read into memory before returning, and the file is read only after exit code 0, so a
// failed run cannot pick up the samples of the run before.
Decoded Mp3ToolDecode(const TempDir& dir, const std::string& in, const std::string& options) {
    const std::string out = dir.File("out.f32");
    const CommandResult r = RunCommand(Tool("/tools/mp3tool") + " decode " + ShellQuote(in) + " " +
                                       ShellQuote(out) + " " + options);
    Decoded d{r.exitCode, KeyValueLines(r.output), {}};
    if (r.exitCode == 0)
        d.samples = ReadFloatFile(out);
    return d;
}

// pylo-host decode, the wave file read back by ffmpeg as raw float.
Decoded HostDecode(const TempDir& dir, const std::string& in, const std::string& options = "") {
    const std::string wav = dir.File("out.wav");
    const std::string raw = dir.File("out.raw");
    const CommandResult r = RunCommand(Tool("/host/pylo-host") + " decode " + ShellQuote(in) + " " +
                                       ShellQuote(wav) + " " + options);
    Decoded d{r.exitCode, KeyValueLines(r.output), {}};
    // The raw file may be left from an earlier call, hence -y; without it ffmpeg would refuse to
    // overwrite. If ffmpeg fails, exitCode is still the host's own and only the samples are empty,
    // so callers have to compare the samples or their number too.
    if (r.exitCode == 0 &&
        RunQuiet("ffmpeg -nostdin -y -i " + ShellQuote(wav) + " -f f32le " + ShellQuote(raw)))
        d.samples = ReadFloatFile(raw);
    return d;
}

// The exit code is handed out only to callers that pass a pointer for it.
std::map<std::string, std::string> HostInfo(const std::string& in, int* exitCode = nullptr) {
    const CommandResult r = RunCommand(Tool("/host/pylo-host") + " info " + ShellQuote(in));
    if (exitCode)
        *exitCode = r.exitCode;
    return KeyValueLines(r.output);
}

TEST(ReadCommands, Mp3ToolDecodePrintsTheDescriptionAndMatchesLibmpg123) {
    TempDir dir;
    const std::string vbr = LameFile("cmd_vbr", "-V 3", 1.0);
    const Decoded plain = Mp3ToolDecode(dir, vbr, "--mode 0");
    ASSERT_EQ(plain.exitCode, 0);
    for (const char* key : {"bitrate", "channels", "output_channels", "sample_rate", "duration_ms",
                            "vbr", "vbr_header", "seekable", "surround_flags", "surround_active",
                            "original_length", "frames"})
        EXPECT_TRUE(plain.keys.count(key)) << key;
    EXPECT_EQ(plain.keys.at("channels"), "2");
    EXPECT_EQ(plain.keys.at("vbr"), "1");
    EXPECT_EQ(plain.keys.at("vbr_header"), "1");
    EXPECT_EQ(plain.keys.at("original_length"), "0");
    const PeerDecode ref = DecodeWithMpg123(vbr); // the Xing frame is not delivered by either
    // The sizes must be equal before Difference runs, as it is given two bare pointers and only
    // the reference's count.
    ASSERT_EQ(plain.samples.size(), ref.samples.size());
    EXPECT_EQ(plain.keys.at("frames"), std::to_string(ref.Frames()));
    EXPECT_TRUE(WithinFullAccuracy(
        Difference(plain.samples.data(), ref.samples.data(), ref.samples.size())));

    // Surround mode on a stream without side information: the coded channels
    // pass into the first two of six, the rest silent.
    const Decoded six = Mp3ToolDecode(dir, vbr, "--mode 6");
    ASSERT_EQ(six.exitCode, 0);
    EXPECT_EQ(six.keys.at("output_channels"), "6");
    // Two floats per frame become six, so the same number of frames takes three times the samples.
    ASSERT_EQ(six.samples.size(), plain.samples.size() * 3);
    // Here i counts frames. The values are compared exactly, not within a tolerance, since
    // channels that are only passed through must not change at all.
    for (size_t i = 0; i < plain.samples.size() / 2; ++i) {
        ASSERT_EQ(six.samples[i * 6], plain.samples[i * 2]) << i;
        ASSERT_EQ(six.samples[i * 6 + 1], plain.samples[i * 2 + 1]) << i;
        for (int c = 2; c < 6; ++c)
            ASSERT_EQ(six.samples[i * 6 + c], 0.0f) << i;
    }
}

TEST(ReadCommands, OriginalLengthRecordTrimsInPlainAndSurroundMode) {
    TempDir dir;
    const Bytes stream = ReadFileBytes(LameFile("cmd_ofl_src", "-b 128 -t", 1.0));
    struct Case {
        uint16_t delay;
        uint32_t length;
        bool trims;
    };
    // A length of 0 after a delay is a real record and trims the stream to nothing, while 0 in
    // both fields counts as no record. The length 0xFFFFFFFF is not accepted either, whatever the
    // delay: the stream is then left whole.
    const Case cases[] = {{2257, 44100, true},
                          {700, 1000, true},
                          {1105, 0, true},
                          {0, 0, false},
                          {600, 0xFFFFFFFFu, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " length " << c.length);
        const std::string path = dir.File("ofl.mp3");
        WriteFileBytes(path, PrependRecordFrame(stream, c.delay, c.length));
        // Decoded without --trim, this is the reference for both modes. Its original_length word
        // still tells whether the record was accepted.
        const Decoded whole = Mp3ToolDecode(dir, path, "--mode 0");
        ASSERT_EQ(whole.exitCode, 0);
        EXPECT_EQ(whole.keys.at("original_length"), c.trims ? "1" : "0");
        for (const char* mode : {"0", "6"}) {
            SCOPED_TRACE(mode);
            const Decoded t = Mp3ToolDecode(dir, path, std::string("--trim --mode ") + mode);
            ASSERT_EQ(t.exitCode, 0);
            const size_t ch = mode[0] == '6' ? 6 : 2;
            if (!c.trims) {
                // The reference is stereo, so half its samples is the number of frames, and that
                // number must stay the same with --trim when there is nothing to trim by.
                EXPECT_EQ(t.samples.size(), whole.samples.size() / 2 * ch);
                continue;
            }
            ASSERT_EQ(t.samples.size(), c.length * ch);
            EXPECT_EQ(t.keys.at("frames"), std::to_string(c.length));
            // The output must start right after the delay: with delay 700 and length 1000, frame 0
            // equals frame 700 of the whole decode and frame 999 equals frame 1699. The first
            // channel is compared, at a stride of ch on one side and 2 on the other. A length of 0
            // skips the loop, and the size check above has done the work.
            for (size_t i = 0; i < c.length; ++i)
                ASSERT_EQ(t.samples[i * ch], whole.samples[(c.delay + i) * 2]) << i;
        }
    }
    // Silent frames only: the record alone decides the length.
    TestFrameSpec like;
    like.bitrateIndex = 9;
    const std::string silent = dir.File("silent.mp3");
    WriteFileBytes(silent, SilentRecordStream(like, 20, 1105, 17000));
    // mp3tool trims because it is told to, while pylo-host is given no option: reading through the
    // module applies the record by itself.
    EXPECT_EQ(Mp3ToolDecode(dir, silent, "--trim").keys.at("frames"), "17000");
    EXPECT_EQ(HostDecode(dir, silent).keys.at("frames"), "17000");
}

// An export of no samples reads back as empty: the record's length 0 after
// the encoder delay.
TEST(ReadCommands, EmptyExportReadsBackEmpty) {
    TempDir dir;
    const std::string wav = dir.File("empty.wav");
    WritePcmWave(wav, PcmWave{44100, 2, {}}, 16);
    const std::string mp3 = dir.File("empty.mp3");
    const CommandResult made =
        RunCommand(Tool("/host/pylo-host") + " encode " + ShellQuote(wav) + " " + ShellQuote(mp3));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const Decoded d = HostDecode(dir, mp3);
    // Empty samples alone would prove little, as a failed run leaves them empty too. The exit code
    // and the two printed counts have to agree with them.
    ASSERT_EQ(d.exitCode, 0);
    EXPECT_EQ(d.keys.at("frames"), "0");
    EXPECT_EQ(d.keys.at("length_frames"), "0");
    EXPECT_TRUE(d.samples.empty());
}

TEST(ReadCommands, HostInfoReportsFormatTagsAndTexts) {
    TempDir dir;
    const Bytes audio = ReadFileBytes(LameFile("cmd_info", "-b 128", 0.5));
    // Flag 0x10 announces a footer in an ID3v2.4 header. The size expected below is the 10 header
    // bytes and the 300 of the body, 310 in all.
    Bytes tagged = Id3v2Tag({4, 0, 0x10, 300});
    tagged.insert(tagged.end(), audio.begin(), audio.end());
    // An ID3v1 tag is the last 128 bytes of a file, so it has to be appended after the audio.
    const Bytes trailer = Id3v1Trailer("t");
    tagged.insert(tagged.end(), trailer.begin(), trailer.end());
    const std::string path = dir.File("tagged.mp3");
    WriteFileBytes(path, tagged);
    int exitCode = -1;
    // The map is not const because operator[] is used on it: a missing word then reads as an empty
    // string and fails its check instead of throwing. It also adds the key, so the check that
    // there is no "error" must come before any info["error"] on the same map.
    auto info = HostInfo(path, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(info["channels"], "2");
    EXPECT_EQ(info["sample_rate"], "44100");
    EXPECT_EQ(info["bitrate"], "128000");
    EXPECT_EQ(info["description"], "MP3 128 Kbps CBR");
    EXPECT_EQ(info["settings"],
              "BitsPerSecond:0:128000;CompressionQuality:0:4;CompressionType:0:0;");
    EXPECT_EQ(info["id3v2_bytes"], "310") << "header and body, no footer";
    EXPECT_EQ(info["id3v1_bytes"], "128");
    EXPECT_FALSE(info.count("error"));

    // A file that opens but holds no MP3 frame and a file that does not exist must give different
    // messages, with the same exit code.
    WriteFileBytes(dir.File("text.mp3"), Bytes(2000, 'x'));
    info = HostInfo(dir.File("text.mp3"), &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(info["error"], "Invalid or unsupported file.");
    info = HostInfo(dir.File("missing.mp3"), &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(info["error"], "Unable to initialize for decoding.");
}

TEST(ReadCommands, HostDecodeMatchesTheHandleAndReadsAnyRange) {
    TempDir dir;
    const std::string path = LameFile("cmd_host", "-b 96", 1.5, 32000, 1);
    const Decoded handle = Mp3ToolDecode(dir, path, "");
    // A block of 1000 does not line up with the 1152 samples of a coded frame, so the reads cut
    // across frame borders. The result must still equal the decoder handle's samples bit for bit,
    // even after the way through the wave file and ffmpeg.
    const Decoded whole = HostDecode(dir, path, "--block 1000");
    ASSERT_EQ(whole.exitCode, 0);
    EXPECT_EQ(whole.samples, handle.samples);
    EXPECT_EQ(whole.keys.at("frames"), handle.keys.at("frames"));
    EXPECT_EQ(whole.keys.at("length_frames"), handle.keys.at("frames"));
    // A read that begins in the middle of the stream must give the very samples of the full
    // decode, although an MP3 decoder carries state from one frame to the next. The range is no
    // multiple of the block either: 21 blocks of 333 make 6993, which leaves 7 frames.
    const Decoded part = HostDecode(dir, path, "--start 10000 --frames 7000 --block 333");
    ASSERT_EQ(part.exitCode, 0);
    EXPECT_EQ(part.keys.at("frames"), "7000");
    // The stream is mono, so frame numbers can be used directly as sample positions.
    EXPECT_EQ(part.samples,
              std::vector<float>(handle.samples.begin() + 10000, handle.samples.begin() + 17000));
}

} // namespace
