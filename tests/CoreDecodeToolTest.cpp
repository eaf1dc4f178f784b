#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "Id3Fixture.h"
#include "LameFiles.h"
#include "RunCommand.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using pylo::test::Bytes;
using pylo::test::RunCommand;
using pylo::test::ShellQuote;

std::string Tool() {
    return ShellQuote(pylo::test::BinaryDir() + "/tools/mp3tool");
}

unsigned long FramesOf(const std::string& out) {
    const size_t at = out.find("frames: ");
    return at == std::string::npos ? 0 : std::stoul(out.substr(at + 8));
}

} // namespace

// core-decode writes raw float for the whole stream and reports rate,
// channels, sample frames and the statuses it saw.
TEST(CoreDecodeTool, DecodesAProtectedStreamAndCountsStatuses) {
    const std::string dir = ::testing::TempDir();
    const std::string mp3 = dir + "/tool_in.mp3", f32 = dir + "/tool_out.f32";
    Bytes stream = pylo::test::LameStream({"tool_in", "-t -p -b 160", 1.0, 48000, 2, "sine 700"});
    ASSERT_FALSE(stream.empty());
    // Break the CRC of one frame in the middle (frames are 480 bytes): it is
    // reported and concealed.
    ASSERT_GT(stream.size(), 480u * 21);
    stream[480 * 20 + 9] = 0x5A;
    pylo::test::WriteFileBytes(mp3, stream);
    const auto run = RunCommand(Tool() + " core-decode " + ShellQuote(mp3) + " " + ShellQuote(f32));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string& out = run.output;
    EXPECT_NE(out.find("sample_rate: 48000\n"), std::string::npos) << out;
    EXPECT_NE(out.find("channels: 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("status_0x41010001: 1\n"), std::string::npos) << out;
    const unsigned long frames = FramesOf(out);
    EXPECT_GE(frames, 48000u);
    EXPECT_EQ(frames % 1152, 0u);
    std::ifstream result(f32, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<unsigned long>(result.tellg()), frames * 2 * 4);

    const auto missing =
        RunCommand(Tool() + " core-decode /nonexistent.mp3 " + ShellQuote(f32), true);
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos);
    EXPECT_NE(missing.exitCode, 0);
}

// An ID3v2 tag is skipped, even one whose body holds a run of valid frames of
// another stream: the output is the untagged file's.
TEST(CoreDecodeTool, SkipsTheId3v2Tag) {
    const std::string dir = ::testing::TempDir();
    const std::string tagged = dir + "/tag_tagged.mp3";
    const std::string mp3 =
        pylo::test::LameFile({"tag_in", "-t -b 128", 0.5, 44100, 2, "sine 500"});
    ASSERT_FALSE(mp3.empty());
    const Bytes audio = pylo::test::ReadFileBytes(mp3);
    const Bytes body =
        pylo::test::LameStream({"tag_decoy", "-t -m m -b 64", 0.5, 44100, 2, "sine 500"});
    ASSERT_FALSE(body.empty());
    Bytes file = {'I', 'D', '3', 3, 0, 0};
    const Bytes size = pylo::test::SyncsafeDigits(static_cast<uint32_t>(body.size()));
    file.insert(file.end(), size.begin(), size.end());
    file.insert(file.end(), body.begin(), body.end());
    file.insert(file.end(), audio.begin(), audio.end());
    pylo::test::WriteFileBytes(tagged, file);

    const auto plain = RunCommand(Tool() + " core-decode " + ShellQuote(mp3) + " " +
                                  ShellQuote(dir + "/tag_plain.f32"));
    const auto withTag = RunCommand(Tool() + " core-decode " + ShellQuote(tagged) + " " +
                                    ShellQuote(dir + "/tag_tagged.f32"));
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_EQ(withTag.exitCode, 0) << withTag.output;
    EXPECT_EQ(withTag.output, plain.output);
    EXPECT_EQ(pylo::test::ReadFileBytes(dir + "/tag_tagged.f32"),
              pylo::test::ReadFileBytes(dir + "/tag_plain.f32"));
}

// An output that cannot be written (here a file that may not grow past 4 KB,
// as on a full disk) fails both decode commands instead of reporting success
// with a short file.
TEST(CoreDecodeTool, AnOutputThatCannotBeWrittenFailsTheDecode) {
    const std::string dir = ::testing::TempDir();
    const std::string mp3 = dir + "/full_in.mp3", f32 = dir + "/full_out.f32";
    pylo::test::WriteFileBytes(
        mp3, pylo::test::LameStream({"full_in", "-b 128", 1.0, 44100, 2, "sine 440"}));
    for (const char* command : {" core-decode ", " decode "}) {
        SCOPED_TRACE(command);
        pylo::test::FileSizeLimit full(4096);
        const auto run =
            RunCommand(Tool() + command + ShellQuote(mp3) + " " + ShellQuote(f32), true);
        full.Lift();
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("writ"), std::string::npos) << run.output;
    }
}
