#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string RunCommand(const std::string& cmd, int& exitCode) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        exitCode = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), p)) > 0)
        out.append(buffer, n);
    exitCode = pclose(p);
    return out;
}

} // namespace

// core-decode writes raw float for the whole stream and reports rate,
// channels, sample frames and the statuses it saw.
TEST(CoreDecodeTool, DecodesAProtectedStreamAndCountsStatuses) {
    const std::string dir = ::testing::TempDir();
    const std::string wav = dir + "/tool_in.wav", mp3 = dir + "/tool_in.mp3";
    const std::string f32 = dir + "/tool_out.f32";
    ASSERT_EQ(std::system(("sox -n -r 48000 -c 2 -b 16 " + wav +
                           " synth 1 sine 700 2>/dev/null && lame --quiet -t -p -b 160 " + wav +
                           " " + mp3)
                              .c_str()),
              0);
    // Break the CRC of one frame in the middle (frames are 480 bytes): it is
    // reported and concealed.
    std::fstream file(mp3, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(480 * 20 + 9);
    file.put(0x5A);
    file.close();
    const std::string tool = pylo::test::BinaryDir() + "/tools/mp3tool";
    int code = 0;
    const std::string out = RunCommand(tool + " core-decode " + mp3 + " " + f32, code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("sample_rate: 48000\n"), std::string::npos) << out;
    EXPECT_NE(out.find("channels: 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("status_0x41010001: 1\n"), std::string::npos) << out;
    const size_t at = out.find("frames: ");
    ASSERT_NE(at, std::string::npos);
    const unsigned long frames = std::stoul(out.substr(at + 8));
    EXPECT_GE(frames, 48000u);
    EXPECT_EQ(frames % 1152, 0u);
    std::ifstream result(f32, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<unsigned long>(result.tellg()), frames * 2 * 4);

    const std::string missing =
        RunCommand(tool + " core-decode /nonexistent.mp3 " + f32 + " 2>&1", code);
    EXPECT_NE(missing.find("cannot read"), std::string::npos);
    EXPECT_NE(code, 0);
}
