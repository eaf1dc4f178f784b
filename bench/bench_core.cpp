// Throughput of the Layer III decoder core against libmpg123 (float output,
// one thread, its default processor dispatch) on the same encoder-made files
// in one run: CBR at two bitrates, VBR, 48 kHz, MPEG-2 and mono. Times are
// the thread's processor time.
#include <mp3core/DecodeToEnd.h>
#include <mp3core/Mp3Core.h>

#include "BenchCommands.h"
#include "LameFiles.h"
#include "Mpg123Reference.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace core = pylo::mp3core;
using pylo::bench::Median;

namespace {

struct BenchStream {
    const char* name;
    int rate;
    int channels;
    const char* lameOptions;
};

const BenchStream kStreams[] = {
    {"128 kbps", 44100, 2, "-b 128"},
    {"320 kbps", 44100, 2, "-b 320"},
    {"VBR V2", 44100, 2, "-V 2"},
    {"48 kHz 192 kbps", 48000, 2, "-b 192"},
    {"22050 Hz 64 kbps", 22050, 2, "-b 64"},
    {"mono 96 kbps", 44100, 1, "-m m -b 96"},
};

std::vector<uint8_t> MakeStream(const BenchStream& s, int index) {
    return pylo::test::LameStream({"bench_core_" + std::to_string(index), s.lameOptions, 30.0,
                                   static_cast<unsigned>(s.rate), static_cast<unsigned>(s.channels),
                                   "pinknoise sine 440 sine 3000 gain -6"},
                                  pylo::bench::BuildDir() + "/bench-data");
}

// Returns decoded samples (all channels), or 0 on failure.
size_t DecodeOurs(const std::vector<uint8_t>& data) {
    core::Mp3CoreHandle h = nullptr;
    core::Mp3CoreCreate(&h);
    core::CoreBufferInput input(data.data(), data.size());
    size_t samples = 0;
    core::DecodeToEnd(h, input, [&samples](const core::DecodedFrame& f) { samples += f.samples; });
    core::Mp3CoreDestroy(h);
    return samples;
}

// The peer's decode of the test support, its output counted as ours is.
size_t DecodePeer(const std::vector<uint8_t>& data) {
    size_t samples = 0;
    pylo::test::StreamWithMpg123(data,
                                 [&samples](const float*, size_t count) { samples += count; });
    return samples;
}

// Processor time of this thread, so that time the scheduler gives to other
// programs on a shared machine is not counted.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

template <typename F> double Seconds(F&& f, size_t& samples) {
    const double t0 = ThreadSeconds();
    samples = f();
    return ThreadSeconds() - t0;
}

} // namespace

int main() {
    int status = 0;
    int index = 0;
    for (const BenchStream& s : kStreams) {
        const std::vector<uint8_t> data = MakeStream(s, index++);
        if (data.empty()) {
            std::fprintf(stderr, "bench_core: could not make the %s stream\n", s.name);
            return 1;
        }
        // Alternating runs, so that load from elsewhere on the machine hits
        // both decoders alike: the best time of each, and the median of the
        // ratios of the pairs.
        size_t ours = 0, peer = 0;
        double tOurs = 1e30, tPeer = 1e30;
        std::vector<double> ratios;
        for (int run = 0; run < 15; ++run) {
            const double a = Seconds([&] { return DecodeOurs(data); }, ours);
            const double b = Seconds([&] { return DecodePeer(data); }, peer);
            tOurs = std::min(tOurs, a);
            tPeer = std::min(tPeer, b);
            ratios.push_back(b / a);
        }
        const double perSecond = static_cast<double>(s.channels) * s.rate;
        const double audioSeconds = ours / perSecond;
        const double ratio = Median(ratios);
        std::printf("stream: %s\naudio_seconds: %.2f\nours_x_realtime: %.0f\nmpg123_x_realtime: "
                    "%.0f\nthroughput_ratio: %.3f\n",
                    s.name, audioSeconds, audioSeconds / tOurs, peer / perSecond / tPeer, ratio);
        if (ours == 0 || peer == 0)
            status = 1;
    }
    return status;
}
