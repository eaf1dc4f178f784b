// Reading a file through the module with `pylo-host decode` against
// `mpg123 -e f32` writing the same 32-bit float wave file: one run each on
// the same generated stream, and the ratio of the times.
#include "BenchCommands.h"
#include "LameFiles.h"

#include <cstdio>
#include <string>

using pylo::bench::BuildDir;
using pylo::bench::Time;

int main() {
    const std::string build = BuildDir();
    const std::string dir = build + "/bench-data";
    const std::string mp3 = pylo::test::LameFile(
        {"decode_source", "-b 192", 120.0, 44100, 2, "sine 100-8000 sine 440 vol 0.5"}, dir);
    if (mp3.empty()) {
        std::fprintf(stderr, "bench_decode_host: could not make the stream\n");
        return 1;
    }
    const double ours =
        Time("'" + build + "/host/pylo-host' decode '" + mp3 + "' '" + dir + "/ours.wav'");
    const double peer = Time("mpg123 -q -e f32 -w '" + dir + "/peer.wav' '" + mp3 + "'");
    if (ours < 0 || peer < 0) {
        std::fprintf(stderr, "bench_decode_host: a decode failed\n");
        return 1;
    }
    std::printf("stream: 120 s, 44100 Hz stereo, 192 kbit/s\n");
    std::printf("pylo-host decode: %.3f s\n", ours);
    std::printf("mpg123 -e f32: %.3f s\n", peer);
    std::printf("ratio (mpg123 time / ours): %.2f\n", peer / ours);
    return 0;
}
