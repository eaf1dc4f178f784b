// mp3tool encode: a wave file in, a stream with its record patched out.
#include "FileBytes.h"
#include "RunCommand.h"
#include "TempDir.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pylo::test::RunCommand;
using pylo::test::ShellQuote;

std::string Mp3tool() {
    return ShellQuote(pylo::test::BinaryDir() + "/tools/mp3tool");
}

// The value of a `key: value` line, or -1.
long Value(const std::string& output, const std::string& key) {
    // With the key "frames" and the line "frames: 44100", the number starts at + 6 + 2, past the
    // colon and the space, and stol stops at the line end. The first match in the output wins, and
    // it need not be at the start of a line.
    const size_t at = output.find(key + ": ");
    return at == std::string::npos ? -1 : std::stol(output.substr(at + key.size() + 2));
}

TEST(Mp3toolEncode, WritesAStreamWithItsRecordPatched) {
    // Every input lasts one second, so the expected length is the same number as the output rate.
    // It counts samples of the output, not of the input: the 96000 Hz file becomes 48000 Hz and
    // has the length 48000.
    struct Case {
        const char* sox; // format of the input
        const char* options;
        long outputRate, length, channels;
    } cases[] = {
        {"-r 44100 -c 2 -b 16", "--bitrate 128000", 44100, 44100, 2},
        {"-r 96000 -c 1 -b 24", "--quality 3", 48000, 48000, 1},
        {"-r 22050 -c 2 -e floating-point -b 32", "--bitrate 64000", 22050, 22050, 2},
        // sox writes six channels with the extensible header.
        {"-r 48000 -c 6 -b 16", "--bitrate 192000", 48000, 48000, 6},
        {"-r 44100 -c 6 -b 24", "--quality 2", 44100, 44100, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sox);
        pylo::test::TempDir dir;
        const std::string in = dir.File("in.wav"), out = dir.File("out.mp3");
        // The input is made from nothing (-n) by the synth effect, and -R keeps sox's random
        // numbers, such as those for dither, the same from run to run.
        ASSERT_EQ(RunCommand(std::string("sox -R -n ") + c.sox + " " + ShellQuote(in) +
                             " synth 1 sine 300-3000 gain -6")
                      .exitCode,
                  0);
        const auto r = RunCommand(Mp3tool() + " encode " + ShellQuote(in) + " " + ShellQuote(out) +
                                  " " + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Value(r.output, "output rate"), c.outputRate);
        EXPECT_EQ(Value(r.output, "channels"), c.channels);
        EXPECT_EQ(Value(r.output, "record length"), c.length);
        const auto bytes = pylo::test::ReadFileBytes(out);
        const long offset = Value(r.output, "record offset");
        // This also catches a missing line, for which Value gives -1, before the offset is used as
        // an index.
        ASSERT_GT(offset, 0);
        // The reads below go up to offset + 6, so this bound must hold before them.
        ASSERT_LE(size_t(offset) + 10, bytes.size());
        EXPECT_EQ(bytes[offset], 0xB4);
        // The length is stored with its high byte first: 44100 is 0x0000AC44, so the four bytes
        // are 00 00 AC 44. Each byte is widened to long before the shift, as a high byte of 0x80
        // or more shifted by 24 would not fit an int.
        const long length = long(bytes[offset + 3]) << 24 | long(bytes[offset + 4]) << 16 |
                            long(bytes[offset + 5]) << 8 | long(bytes[offset + 6]);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(long(bytes[offset + 1]) << 8 | bytes[offset + 2],
                  Value(r.output, "record delay"));
        // At this log level ffmpeg prints errors only, so an empty output together with exit code
        // 0 means that an independent decoder read the whole stream without complaint.
        const auto ff =
            RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(out) + " -f null -", true);
        EXPECT_EQ(ff.exitCode, 0);
        EXPECT_EQ(ff.output, "");
        // Read back in 5.1 mode: surround side information only where six
        // channels went in, and cut to the length.
        const auto d = RunCommand(Mp3tool() + " decode " + ShellQuote(out) + " " +
                                  ShellQuote(dir.File("back.f32")) + " --mode 6 --trim");
        ASSERT_EQ(d.exitCode, 0) << d.output;
        EXPECT_EQ(Value(d.output, "surround_flags"), c.channels == 6 ? 1 : 0);
        EXPECT_EQ(Value(d.output, "output_channels"), 6);
        // The trimmed decode must give back exactly the recorded length, without the encoder's
        // delay and padding: 48000 frames for the 96000 Hz input, for example.
        EXPECT_EQ(Value(d.output, "frames"), c.length);
    }
}

// Two kinds of failure are told apart by the exit code: 1 when the command was complete but could
// not be carried out, 2 when neither a bitrate nor a quality was given.
TEST(Mp3toolEncode, RefusesWhatTheEncoderRefuses) {
    pylo::test::TempDir dir;
    const std::string in = dir.File("in.wav");
    // A good stereo file, so that the first two refusals below can only come from the options.
    ASSERT_EQ(RunCommand("sox -R -n -r 44100 -c 2 -b 16 " + ShellQuote(in) + " synth 0.2 sine 440")
                  .exitCode,
              0);
    const std::string base =
        Mp3tool() + " encode " + ShellQuote(in) + " " + ShellQuote(dir.File("out.mp3"));
    EXPECT_EQ(RunCommand(base + " --bitrate 8000 2>/dev/null").exitCode, 1); // no stereo row
    EXPECT_EQ(RunCommand(base + " 2>/dev/null").exitCode, 2);                // no setting
    EXPECT_EQ(RunCommand(Mp3tool() + " encode " + ShellQuote(dir.File("missing.wav")) + " " +
                         ShellQuote(dir.File("out.mp3")) + " --bitrate 128000 2>/dev/null")
                  .exitCode,
              1);
}

} // namespace
