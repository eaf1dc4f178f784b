// Side-information parsing and upmix from arbitrary payloads in frames with a
// valid head: the decoder configures or passes through, never reads past its
// input and only ever produces finite samples.
#include "SpatialDecoder.h"

#include "mp3ssyntax/SurroundFrame.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Makes repeatable noise: the seed is fixed, so a failing input fails again in the same way. The
// upper 24 bits of x divided by 2^24 give a value from 0 up to but not including 1, and the
// subtraction centres it on zero.
std::vector<float> Pcm(size_t channels) {
    std::vector<float> pcm(channels * 1152);
    uint32_t x = 12345;
    for (float& v : pcm) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<float>(x >> 8) / 16777216.0f - 0.5f;
    }
    return pcm;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint8_t options = data[0];
    const uint32_t rate = options & 1 ? 48000 : 44100;
    const uint32_t channels = options & 2 ? 1 : 2;
    const bool unity = options & 4;
    const bool lowFrequency = options & 8;
    const int outputType = options & 16 ? 2 : 8;
    const uint8_t* payload = data + 2;
    const size_t payloadSize = size - 2;
    const size_t split = std::min<size_t>(data[1], payloadSize);
    // A split of 0 gives both frames the whole payload instead of leaving the first one empty.
    // With 100 payload bytes, a split byte of 30 gives 30 and 70, 0 gives 100 and 100, and 200
    // gives 100 and 0, all before the size limit.
    const size_t firstSize = std::min(split == 0 ? payloadSize : split, mp3s::kMaxSurroundPayload);
    const size_t secondSize = std::min(payloadSize - split, mp3s::kMaxSurroundPayload);
    const std::vector<uint8_t> first = mp3s::BuildSurroundFrame(payload, firstSize);
    const std::vector<uint8_t> second = mp3s::BuildSurroundFrame(payload + split, secondSize);

    std::unique_ptr<mp3sdec::SpatialDecoder> decoder;
    if (mp3sdec::SpatialDecoder::Create(decoder, 6) != 0)
        return 0;
    decoder->FindSurroundFrame(first.data(), first.size(), nullptr, 0, nullptr);
    decoder->Configure(rate, channels);
    const std::vector<float> pcm = Pcm(channels);
    std::vector<float> out(6 * 1152);
    std::vector<uint8_t> ancOut(300);
    // The first frame comes round again so that the decoder must return to it with state left by a
    // different one.
    for (const auto* frame : {&first, &second, &first}) {
        size_t count = 0, ancCount = 0;
        if (decoder->DecodeFrame(pcm.data(), pcm.size(), frame->data(), frame->size(), out.data(),
                                 out.size(), &count, outputType, unity, lowFrequency, ancOut.data(),
                                 ancOut.size(), &ancCount) != 0 ||
            count != out.size())
            std::abort();
        // The range test alone would let NaN through, because comparing NaN with 1000 is false.
        for (float v : out)
            if (!std::isfinite(v) || std::fabs(v) > 1000.0f)
                std::abort();
    }
    return 0;
}
