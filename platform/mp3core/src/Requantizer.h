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

// Applies the band gains (global gain, subblock gain, scalefactors and
// pre-emphasis) in place to the first `count` lines of `xr`, which hold the
// Huffman decoder's sign(v) |v|^(4/3).
void Requantize(const GranuleChannelInfo& g, const GranuleLayout& layout, const BandEdges& edges,
                const Scalefactors& sf, unsigned count, float xr[576]);

} // namespace pylo::mp3core
