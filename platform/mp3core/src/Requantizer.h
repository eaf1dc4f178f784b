#pragma once
#include "Layer3Tables.h"
#include "Scalefactors.h"
#include "mp3core/SideInfo.h"

#include <cstdint>

namespace pylo::mp3core {

// The band layout of a granule: which lines are long-block bands and which
// short-block bands (in the coded, not yet reordered, order).
struct GranuleLayout {
    bool shortBlocks = false; // block type 2
    bool mixed = false;
    unsigned longBandCount = 22; // long bands in use (8 or 6 with mixed blocks)
    unsigned firstShortBand = 0; // 3 with mixed blocks
    unsigned switchLine = 576;   // first short-block line
};

GranuleLayout LayoutFor(const GranuleChannelInfo& g, MpegVersion version, const BandEdges& edges);

// Dequantises `count` lines of `q` into `xr` (lines above `count` become 0).
void Requantize(const GranuleChannelInfo& g, const GranuleLayout& layout, const BandEdges& edges,
                const Scalefactors& sf, const int32_t q[576], unsigned count, float xr[576]);

} // namespace pylo::mp3core
