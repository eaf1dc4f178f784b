#pragma once
#include "mp3core/FrameHeader.h"
#include "mp3core/SideInfo.h"

#include <cstddef>
#include <cstdint>

namespace pylo::mp3core {

// What the frame layer reads from one complete frame before its main data.
struct FrameLayout {
    FrameHeader header;
    bool crcChecked = false; // protected frame and the check was asked for
    bool crcOk = true;       // true when unprotected, unchecked or matching
    bool sideInfoOk = false; // side information read without error
    SideInfo side;
    size_t mainDataBitPos = 0; // first bit after the side information
    size_t frameEndBitPos = 0; // first bit after the frame
    unsigned MainDataBytes() const { return header.MainDataBytes(); }
};

// Reads header, CRC word and side information of the frame that starts at bit
// `frameBitPos` of `data` (size in bits) and checks its CRC-16 when `checkCrc`
// is set. The frame must lie wholly in the buffer (as the synchroniser
// guarantees); returns false when it does not or the header word is invalid.
bool ReadFrameLayout(const uint8_t* data, size_t sizeBits, size_t frameBitPos, bool checkCrc,
                     FrameLayout& out);

} // namespace pylo::mp3core
