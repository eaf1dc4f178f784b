#pragma once

namespace pylo::mp3core {

// One granule of one channel between the hybrid and the polyphase filterbank:
// 18 time slots of each of the 32 subbands, stored subband by subband so that
// both sides read and write whole runs. Slots 18..23 are padding and hold 0.
struct GranuleSubbands {
    static constexpr unsigned kSubbands = 32;
    static constexpr unsigned kSlots = 18;
    static constexpr unsigned kStride = 24;
    alignas(64) float line[kSubbands][kStride];
};

} // namespace pylo::mp3core
