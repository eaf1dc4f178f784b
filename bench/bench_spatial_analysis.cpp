// Time of the encoder's 5.1 spatial analysis and downmix per MP3 frame (two
// 576-sample blocks of six channels).
#include "SpatialAnalysis.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

int main() {
    using namespace pylo::mp3senc;
    auto analysis = SpatialAnalysis::Create(44100, 1105);
    if (!analysis)
        return 1;
    // The fixed seed gives repeated runs of the same build identical input.
    std::mt19937 rng(1);
    std::normal_distribution<float> noise(0.0f, 3000.0f);
    // A few seconds of distinct material per channel, cycled.
    const size_t blocks = 64;
    std::vector<float> input(blocks * kSpatialChannels * kSpatialBlockLength);
    for (float& v : input)
        v = noise(rng);
    std::vector<float> downmix(kSpatialDownmixChannels * kSpatialBlockLength);
    SpatialBlockParameters parameters;
    const int frames = 4000;
    // The clock starts once the noise is made and the buffers are allocated, leaving both out of
    // the result.
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
        for (int b = 0; b < 2; ++b) {
            // Two blocks a frame, wrapping at 64: frame 31 takes blocks 62 and 63, and frame 32
            // starts again at block 0.
            const size_t block = static_cast<size_t>(2 * f + b) % blocks;
            if (!analysis->AnalyseBlock(input.data() +
                                            block * kSpatialChannels * kSpatialBlockLength,
                                        downmix.data(), parameters))
                return 1;
        }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 4000 frames of 1152 samples are about 104.5 s of audio; a run of 5.2 s would print 1.300 ms
    // per frame and 20.1x.
    const double audio = frames * 1152.0 / 44100.0;
    std::printf("spatial analysis: %.3f ms per frame, %.1fx real time\n", seconds * 1000.0 / frames,
                audio / seconds);
    return 0;
}
