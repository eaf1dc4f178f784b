// Reading a file through the module with `pylo-host decode` against
// `mpg123 -e f32 -w` writing the same 32-bit float wave file, each as a whole
// process: several runs taken in turn, so that load from elsewhere on the
// machine hits both alike, and the medians of the times and of the ratios.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 9;

std::string BuildDir() {
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("./bench/x");
    exe = exe.substr(0, exe.rfind('/')); // .../bench
    return exe.substr(0, exe.rfind('/'));
}

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Seconds one run of the command takes, or -1 when it fails.
double Time(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    if (!Run(command))
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main() {
    const std::string build = BuildDir();
    const std::string dir = build + "/bench-data";
    const std::string wav = dir + "/decode_source.wav";
    const std::string mp3 = dir + "/decode_source.mp3";
    if (!Run("mkdir -p '" + dir + "'") ||
        !Run("test -s '" + mp3 + "' || (sox -n -r 44100 -c 2 -b 16 '" + wav +
             "' synth 120 sine 100-8000 sine 440 vol 0.5 && lame --quiet -b 192 '" + wav + "' '" +
             mp3 + "')")) {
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
