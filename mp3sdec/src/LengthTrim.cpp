/*
 * Cuts decoded PCM down to the original signal, one output buffer at a time. The state carries the
 * position in the stream between calls, so each stream needs its own state and its buffers must be
 * passed in order.
 */
#include "LengthTrim.h"

#include <cstring>

namespace mp3sdec {

void TrimOutput(LengthTrimState& state, float* pcm, int32_t* sampleCount, int channels,
                uint32_t extraDrop) {
    if (channels <= 0 || *sampleCount <= 0) {
        *sampleCount = 0;
        return;
    }
    const uint32_t frames = static_cast<uint32_t>(*sampleCount) / static_cast<uint32_t>(channels);
    if (state.first) {
        state.dropCounter = state.delay + extraDrop;
        state.first = 0;
    }
    if (state.done) {
        *sampleCount = 0;
        return;
    }
    if (state.dropCounter >= frames) {
        state.dropCounter -= frames;
        *sampleCount = 0;
        return;
    }
    const uint32_t avail = frames - state.dropCounter;
    // With a delay of 1105, a length of 100 and 1152 frames per call, the first call keeps 47
    // frames and the second the remaining 53, then sets `done`.
    const uint32_t remaining = state.length > state.delivered ? state.length - state.delivered : 0;
    uint32_t keep = avail;
    if (avail < remaining) {
        state.delivered += avail;
    } else {
        keep = remaining;
        state.delivered = state.length;
        state.done = 1;
    }
    // The source and target ranges can overlap, which memmove allows and memcpy does not.
    if (keep > 0 && state.dropCounter > 0)
        std::memmove(pcm, pcm + static_cast<size_t>(state.dropCounter) * channels,
                     static_cast<size_t>(keep) * channels * sizeof(float));
    state.dropCounter = 0;
    *sampleCount = static_cast<int32_t>(keep * static_cast<uint32_t>(channels));
}

} // namespace mp3sdec
