// Time of the spatial decoder's 5.1 upmix per MP3 frame (two granules).
#include "SpatialDecoder.h"

#include "SurroundTestWriter.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

int main() {
    std::unique_ptr<mp3sdec::SpatialDecoder> decoder;
    // Create reports success as 0 and hands the decoder over through its first argument.
    if (mp3sdec::SpatialDecoder::Create(decoder, 6) != 0)
        return 1;
    pylo::test::TestLevels levels;
    for (auto& set : levels.level)
        for (int b = 0; b < 20; ++b)
            set[1][b] = 11;
    const std::vector<uint8_t> anc =
        pylo::test::TestSurroundFrame(pylo::test::TestSideInfo(pylo::test::TestHeader{}, levels));
    // The decoder gets the surround frame and its 44,100 Hz stereo configuration before the clock
    // starts, so this preparation is not timed.
    decoder->FindSurroundFrame(anc.data(), anc.size(), nullptr, 0, nullptr);
    decoder->Configure(44100, 2);
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-0.5f, 0.5f);
    // One MP3 frame is 1152 samples per channel: 2304 floats go in and there is room for 6912 out.
    std::vector<float> pcm(2 * 1152), out(6 * 1152);
    for (float& v : pcm)
        v = u(rng);
    const int frames = 2000;
    size_t count = 0;
    const auto start = std::chrono::steady_clock::now();
    // The same samples and ancillary bytes are decoded each time, and the output overwrites one
    // buffer.
    for (int f = 0; f < frames; ++f)
        decoder->DecodeFrame(pcm.data(), pcm.size(), anc.data(), anc.size(), out.data(), out.size(),
                             &count, 8, false, false, nullptr, 0, nullptr);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 2000 frames are about 52.2 s of audio, so a run of 2 s would print 1.000 ms per frame and
    // 26.1x.
    const double audio = frames * 1152.0 / 44100.0;
    std::printf("spatial upmix: %.3f ms per frame, %.1fx real time (last frame type %d)\n",
                seconds * 1000.0 / frames, audio / seconds, decoder->GetInfo().lastFrameType);
    return 0;
}
