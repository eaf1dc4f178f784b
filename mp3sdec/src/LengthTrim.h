#pragma once
#include <cstdint>

namespace mp3sdec {

// Drops the encoder delay at the start of the decoded stream and stops exactly
// after the original number of samples per channel.
struct LengthTrimState {
    uint32_t delay = 0;       // samples per channel to drop at the start
    uint32_t length = 0;      // original length in samples per channel
    uint32_t first = 1;       // 1 until the drop has been started
    uint32_t dropCounter = 0; // samples per channel still to drop
    uint32_t delivered = 0;   // samples per channel delivered so far
    uint32_t done = 0;        // 1 once the length has been reached
};

// Whether a record's delay and length trim the stream. A length of
// 0xFFFFFFFF (the encoder's placeholder) means "not known", and so does a
// length of 0 without a delay (what a stream without record, or with only
// the short record, reports). A length of 0 after an encoder delay is an
// empty original: nothing is delivered.
inline bool TrimRecordValid(uint32_t delay, uint32_t length) {
    return length != 0xFFFFFFFFu && (length != 0 || delay != 0);
}

// Trims one output of `*sampleCount` interleaved samples over `channels`
// channels in place, moving the kept frames to the front. `extraDrop` frames
// (the latency of a delay line in front of this output) are dropped on top of
// the delay when the first output passes.
void TrimOutput(LengthTrimState& state, float* pcm, int32_t* sampleCount, int channels,
                uint32_t extraDrop);

} // namespace mp3sdec
