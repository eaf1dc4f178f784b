// Writing 5.1 through the module against writing stereo of the same length and
// bitrate: both timed from begin-write to end-write, in process, with the
// samples already in memory (reading a wave file is not the encoder's work);
// then the real-time factor of `pylo-host decode` reading the 5.1 file back
// with the upmix (median of a few runs).
#include "BenchCommands.h"
#include "RecordingHost.h"
#include "plugin/PyloMp3Interface.h"
#include "pylo/host/PyloEntry.h"
#include "zorcore/UString.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRate = 48000;
constexpr double kSeconds = 30.0;
constexpr int kDecodeRuns = 5;
constexpr size_t kBlockFrames = 4096;
constexpr const char16_t* kSettings =
    u"BitsPerSecond:0:192000;CompressionQuality:0:4;CompressionType:0:0;";

// Channel c: three tones of its own and a little noise, as 32-bit float bytes.
std::vector<uint8_t> ChannelBytes(int c, size_t frames) {
    std::vector<uint8_t> bytes(frames * sizeof(float));
    uint32_t noise = 12345u + static_cast<uint32_t>(c);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 1; k <= 3; ++k)
            v += 0.1 * std::sin(6.283185307179586 * (110.0 * (c + 1) * k + 7.0 * k) * t);
        noise = noise * 1664525u + 1013904223u;
        v += 0.02 * (static_cast<double>(noise >> 8) / (1u << 24) - 0.5);
        const float f = static_cast<float>(v);
        std::memcpy(&bytes[i * sizeof(float)], &f, sizeof f);
    }
    return bytes;
}

// Seconds from begin-write to end-write for the given channels, or -1.
double TimeWrite(const std::string& path, const std::vector<std::vector<uint8_t>>& channels,
                 size_t frames) {
    pylo::test::RecordingSink sink;
    pylo::test::RecordingWriteStart start;
    start.format.sink = &sink;
    start.format.channels = static_cast<int32_t>(channels.size());
    start.format.sampleRate = kRate;
    start.format.sampleType = 40;
    start.format.settings = kSettings;
    start.path = zorcore::FromUtf8(path);
    pylo::PyloMp3Interface module;
    const auto begin = std::chrono::steady_clock::now();
    if (module.DispatchSelector(pylo::host::kSelectorBeginWrite, nullptr, &start) != 0)
        return -1;
    for (size_t at = 0; at < frames; at += kBlockFrames) {
        pylo::test::RecordingBlock block;
        block.format.sampleType = 40;
        block.position = at;
        block.frameCount = std::min(kBlockFrames, frames - at);
        for (const auto& channel : channels)
            block.channelData.emplace_back(channel.begin() + at * sizeof(float),
                                           channel.begin() +
                                               (at + block.frameCount) * sizeof(float));
        if (module.DispatchSelector(pylo::host::kSelectorWriteSamples, start.writer, &block) != 0)
            return -1;
    }
    pylo::test::RecordingWriteEnd end;
    if (module.DispatchSelector(pylo::host::kSelectorEndWrite, start.writer, &end) != 0)
        return -1;
    return pylo::bench::Since(begin);
}

} // namespace

int main() {
    const std::string build = pylo::bench::BuildDir();
    const std::string dir = build + "/bench-data";
    if (!pylo::bench::Run("mkdir -p '" + dir + "'"))
        return 1;
    const size_t frames = static_cast<size_t>(kSeconds * kRate);
    std::vector<std::vector<uint8_t>> six;
    for (int c = 0; c < 6; ++c)
        six.push_back(ChannelBytes(c, frames));
    const std::vector<std::vector<uint8_t>> two(six.begin(), six.begin() + 2);

    const std::string surroundFile = dir + "/surround_encode.mp3";
    const double surround = TimeWrite(surroundFile, six, frames);
    const double stereo = TimeWrite(dir + "/stereo_encode.mp3", two, frames);
    if (surround < 0 || stereo < 0) {
        std::fprintf(stderr, "bench_surround_encode: a write failed\n");
        return 1;
    }
    // The decode is a whole process: one untimed run, then the median of a few.
    const std::string decodeCommand = "'" + build + "/host/pylo-host' decode '" + surroundFile +
                                      "' '" + dir + "/surround_decoded.wav'";
    std::vector<double> decodes;
    for (int run = 0; run <= kDecodeRuns; ++run) {
        const double t = pylo::bench::Time(decodeCommand);
        if (t < 0) {
            std::fprintf(stderr, "bench_surround_encode: the decode failed\n");
            return 1;
        }
        if (run > 0)
            decodes.push_back(t);
    }
    const double decode = pylo::bench::Median(decodes);
    std::printf("input: %.0f s at %d Hz, 192 kbit/s CBR\n", kSeconds, kRate);
    std::printf("5.1 write: %.3f s\n", surround);
    std::printf("stereo write: %.3f s\n", stereo);
    std::printf("ratio (5.1 time / stereo time): %.2f\n", surround / stereo);
    std::printf("5.1 decode with upmix (pylo-host decode), median of %d: %.3f s\n", kDecodeRuns,
                decode);
    std::printf("5.1 decode real-time factor: %.1f\n", kSeconds / decode);
    return 0;
}
