#pragma once
#include "mp3sdec/Mp3WaveFormat.h"

#include "mp3core/FrameHeader.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace mp3sdec {

// Calls `onFrame` for every frame the frame synchroniser finds in the `size`
// bytes, which hold the whole input, and returns the bit offset of the first
// frame (-1 when there is none).
int32_t ForEachFrame(const uint8_t* bytes, size_t size,
                     const std::function<void(const pylo::mp3core::FrameHeader&)>& onFrame);

// Walks every frame header in `bytes` (a power-of-two size up to 65,536),
// fills `record` and the average bitrate, and returns the bit offset of the
// first frame, or -1 when there is none or the size is refused.
// A VBR header in the first frame replaces the bitrate unless its counts do
// not fit `streamLength` bytes (0 unknown).
int32_t ScanMp3Stream(const uint8_t* bytes, size_t size, Mp3WaveFormat& record, uint32_t& bitrate,
                      uint32_t streamLength = 0);

// Bitrate of `bytes` over `frames` frames of `samplesPerFrame` at `rate`,
// truncated and kept within 32 bits; 0 when the play time is 0.
uint32_t VbrHeaderBitrate(uint32_t bytes, uint32_t frames, uint32_t samplesPerFrame, uint32_t rate);

// Samples per frame behind a VBR header's counts and the frame time of the
// stream information, from the stream's (average) rate: 1,152 above
// 24,000 Hz, else 576.
inline uint32_t VbrHeaderSamplesPerFrame(uint32_t rate) {
    return rate > 24000 ? 1152 : 576;
}

// Truncates toward zero into 0..UINT32_MAX.
uint32_t ClampToU32(double value);

} // namespace mp3sdec
