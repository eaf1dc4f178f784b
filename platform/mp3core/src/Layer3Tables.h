#pragma once
#include "mp3core/FrameHeader.h"

#include <cstdint>

namespace pylo::mp3core {

// Scalefactor band edges of one sampling frequency: 23 long-block edges
// (22 bands) and 14 short-block edges (13 bands, in lines of one window).
struct BandEdges {
    uint16_t longEdges[23];
    uint16_t shortEdges[14];
};

const BandEdges& BandEdgesFor(MpegVersion version, unsigned sampleRateIndex);

extern const uint8_t kPretab[22];

} // namespace pylo::mp3core
