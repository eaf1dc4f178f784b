#pragma once
#include "MainDataReader.h"
#include "mp3core/SideInfo.h"

#include <cstddef>
#include <cstdint>

namespace pylo::mp3core {

// Where the three big-value regions of a granule start, in spectral lines.
struct HuffmanRegions {
    unsigned region1Start;
    unsigned region2Start;
};

// Decodes the Huffman-coded spectrum of one granule and channel from the
// reader's position up to `endBit` into `values`: each quantised line v as
// sign(v) |v|^(4/3), ready for the band gains. Lines not coded are set to 0. Returns the number of
// lines up to and including the last one that may be non-zero (0..576). Corrupt data never reads
// past `endBit` by more than one code word and never writes past 576.
unsigned DecodeHuffmanSpectrum(MainDataReader& reader, size_t endBit, const GranuleChannelInfo& g,
                               const HuffmanRegions& regions, float values[576]);

// True when every code table is prefix-free and complete (a check of the code data).
bool HuffmanTablesArePrefixFree();

} // namespace pylo::mp3core
