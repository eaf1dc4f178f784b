// mp3tool streaminfo and fileinfo on lame-made files, with and without an ID3v2 tag.
#include "FileBytes.h"
#include "Id3Fixture.h"
#include "LameFiles.h"
#include "RunCommand.h"
#include "TempDir.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

using Words = std::map<std::string, std::string>;

// Keeps the printed `key: value` lines and drops the exit code, so a failed run shows up as
// missing keys, which the size checks in the test catch.
Words RunTool(const std::string& command, const std::string& file) {
    const pylo::test::CommandResult r =
        pylo::test::RunCommand(pylo::test::ShellQuote(pylo::test::BinaryDir() + "/tools/mp3tool") +
                               " " + command + " " + pylo::test::ShellQuote(file));
    return pylo::test::KeyValueLines(r.output);
}

} // namespace

TEST(Mp3ToolInfo, StreamInfoAndFileInfoAgreeAndSkipTheTag) {
    const std::string cbr = pylo::test::LameFile("tool_cbr", "-b 160");
    const std::string vbr = pylo::test::LameFile("tool_vbr", "-V 2");
    ASSERT_FALSE(cbr.empty());
    ASSERT_FALSE(vbr.empty());
    pylo::test::TempDir dir;
    for (const std::string& path : {cbr, vbr}) {
        const Words plain = RunTool("streaminfo", path);
        const Words file = RunTool("fileinfo", path);
        // The counts come first because at() throws on a key that is not there. They also pin the
        // set of words: the seven of streaminfo are the six compared below and seekable.
        ASSERT_EQ(plain.size(), 7u) << path;
        ASSERT_EQ(file.size(), 9u) << path;
        for (const char* key :
             {"bitrate", "channels", "sample_rate", "duration_ms", "vbr", "vbr_header"})
            EXPECT_EQ(plain.at(key), file.at(key)) << key << " " << path;
        EXPECT_EQ(file.at("mp3pro"), "0");
        EXPECT_EQ(file.at("output_sample_rate"), "44100");

        // With a 4,000-byte ID3v2 tag in front the stream words stay the same.
        pylo::test::Id3v2Spec spec;
        spec.bodySize = 4000;
        pylo::test::Bytes tagged = pylo::test::Id3v2Tag(spec);
        const pylo::test::Bytes audio = pylo::test::ReadFileBytes(path);
        tagged.insert(tagged.end(), audio.begin(), audio.end());
        const std::string taggedPath = dir.File("tagged.mp3");
        pylo::test::WriteFileBytes(taggedPath, tagged);
        // Whole maps are compared, so a changed, added or lost word fails, and the 4,000 tag bytes
        // may not leak into the duration or the bitrate.
        EXPECT_EQ(RunTool("streaminfo", taggedPath), plain) << path;
        EXPECT_EQ(RunTool("fileinfo", taggedPath), file) << path;
    }
    const Words c = RunTool("streaminfo", cbr);
    EXPECT_EQ(c.at("bitrate"), "160000");
    EXPECT_EQ(c.at("seekable"), "1");
    const Words v = RunTool("streaminfo", vbr);
    EXPECT_EQ(v.at("vbr_header"), "1");
    // One frame lasts 1152 / 44100 s, about 26 ms, so the tolerance of 60 ms leaves room for
    // roughly two frames of encoder delay and padding.
    EXPECT_NEAR(std::stod(v.at("duration_ms")), 3000.0, 60.0);
}
