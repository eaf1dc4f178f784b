#pragma once
#include "mp3core/FrameHeader.h"

#include <pylo/bits/BitReader.h>

#include <cstdint>

namespace pylo::mp3core {

// Side information of one granule and channel.
struct GranuleChannelInfo {
    uint16_t part23Length = 0; // bits of scalefactors and Huffman data
    uint16_t bigValues = 0;    // pairs in the big-value region (at most 288)
    uint16_t globalGain = 0;
    uint16_t scalefacCompress = 0; // 4 bits (MPEG-1) or 9 bits (MPEG-2/2.5)
    bool windowSwitching = false;
    uint8_t blockType = 0; // 0 normal, 1 start, 2 short, 3 stop
    bool mixedBlock = false;
    uint8_t tableSelect[3] = {0, 0, 0};
    uint8_t subblockGain[3] = {0, 0, 0};
    uint8_t region0Count = 0; // as coded, or the implied value for switched windows
    uint8_t region1Count = 0;
    bool preflag = false; // MPEG-1 only (MPEG-2 derives it from scalefac_compress)
    bool scalefacScale = false;
    bool count1TableB = false; // count1table_select
};

struct SideInfo {
    uint16_t mainDataBegin = 0; // bytes back into the reservoir
    uint8_t privateBits = 0;
    uint8_t scfsi[2][4] = {};          // MPEG-1: scalefactor reuse per channel and band group
    GranuleChannelInfo granules[2][2]; // [granule][channel]
};

// Reads the side information that follows the header (and its CRC word) of a
// frame. The reader must stand at the first side-information bit. For switched
// windows the region counts are set to the values the standard implies
// (region0 7 with long blocks or mixed blocks, 8 with short blocks; region1
// 36, i.e. the rest of the big values). Returns false when the bits run out or a field
// holds a forbidden value (big_values above 288, block type 0 with switched
// windows); `out` is then incomplete.
bool ReadSideInfo(bits::BitReader& reader, const FrameHeader& header, SideInfo& out);

// Sum of part2_3_length over the frame's granules and channels, in bits.
unsigned MainDataBits(const SideInfo& info, const FrameHeader& header);

} // namespace pylo::mp3core
