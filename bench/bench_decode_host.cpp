// Reading a file through the module with `pylo-host decode` against
// `mpg123 -e f32 -w` writing the same 32-bit float wave file, each as a whole
// process: several runs taken in turn, so that load from elsewhere on the
// machine hits both alike, and the medians of the times and of the ratios.
#include "BenchCommands.h"
#include "LameFiles.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using pylo::bench::BuildDir;
using pylo::bench::Median;
using pylo::bench::Time;

constexpr int kRuns = 9;

} // namespace

int main() {
    const std::string build = BuildDir();
    const std::string dir = build + "/bench-data";
    const std::string mp3 = pylo::test::LameFile(
        {"decode_source", "-b 192", 120.0, 44100, 2, "sine 100-8000 sine 440 vol 0.5"}, dir);
    if (mp3.empty()) {
        std::fprintf(stderr, "bench_decode_host: could not make the stream\n");
        return 1;
    }
    const std::string oursCommand =
        "'" + build + "/host/pylo-host' decode '" + mp3 + "' '" + dir + "/ours.wav'";
    const std::string peerCommand = "mpg123 -q -e f32 -w '" + dir + "/peer.wav' '" + mp3 + "'";
    // One untimed run each brings the programs and the file into the cache.
    Time(oursCommand);
    Time(peerCommand);
    std::vector<double> ours, peer, ratios;
    for (int run = 0; run < kRuns; ++run) {
        const double a = Time(oursCommand);
        const double b = Time(peerCommand);
        if (a <= 0 || b <= 0) {
            std::fprintf(stderr, "bench_decode_host: a decode failed\n");
            return 1;
        }
        ours.push_back(a);
        peer.push_back(b);
        ratios.push_back(b / a);
    }
    std::printf("stream: 120 s, 44100 Hz stereo, 192 kbit/s\n");
    std::printf("runs: %d each, in turn\n", kRuns);
    std::printf("pylo-host decode median: %.3f s\n", Median(ours));
    std::printf("mpg123 -e f32 median: %.3f s\n", Median(peer));
    std::printf("ratio (mpg123 time / ours), median of pairs: %.2f\n", Median(ratios));
    return 0;
}
