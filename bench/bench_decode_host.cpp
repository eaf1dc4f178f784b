// Reading a file through the module with `pylo-host decode` against
// `mpg123 -e f32` writing the same 32-bit float wave file: one run each on
// the same generated stream, and the ratio of the times.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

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
