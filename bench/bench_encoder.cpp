// The encoder on its own (mp3tool encode) against the lame command, on the same
// input and settings, one run each: prints both times and their ratio.
#include "RunCommand.h"
#include "TempDir.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using pylo::test::RunCommand;
using pylo::test::ShellQuote;

double Seconds(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const auto result = RunCommand(command + " > /dev/null");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (result.exitCode != 0) {
        std::fprintf(stderr, "failed (%d): %s\n", result.exitCode, command.c_str());
        return -1;
    }
    return took.count();
}

struct Setting {
    const char* name;
    const char* ours; // mp3tool encode options
    const char* lame; // the same settings for the command: rate, lowpass, level
};

} // namespace

int main(int, char** argv) {
    namespace fs = std::filesystem;
    const fs::path tool = fs::absolute(argv[0]).parent_path() / ".." / "tools" / "mp3tool";
    pylo::test::TempDir dir;
    const std::string in = dir.File("in.wav");
    // 60 s of 44,100 Hz stereo: a swept tone in one channel, pink noise in the other.
    if (RunCommand("sox -n -r 44100 -c 2 -b 16 " + ShellQuote(in) +
                   " synth 60 sine 110-3520 pinknoise gain -9")
            .exitCode != 0) {
        std::fprintf(stderr, "sox could not make the input\n");
        return 1;
    }
    const Setting settings[] = {
        // 192 kbit/s stereo keeps the whole band (the row's 24 kHz lies above Nyquist).
        {"cbr 192 kbit/s", "--bitrate 192000", "--cbr -b 192 -m j --lowpass -1"},
        // Quality 2 is the core's level 3.2 with a 20,192 Hz band.
        {"vbr quality 2", "--quality 2", "-V 3.2 -m j --lowpass 20.192"},
    };
    for (const auto& s : settings) {
        const double ours = Seconds(ShellQuote(tool.string()) + " encode " + ShellQuote(in) + " " +
                                    ShellQuote(dir.File("ours.mp3")) + " " + s.ours);
        const double lame = Seconds("lame --quiet " + std::string(s.lame) + " " + ShellQuote(in) +
                                    " " + ShellQuote(dir.File("lame.mp3")));
        if (ours < 0 || lame < 0)
            return 1;
        std::printf("%s: mp3tool encode %.3f s, lame %.3f s, ratio %.3f\n", s.name, ours, lame,
                    ours / lame);
    }
    return 0;
}
