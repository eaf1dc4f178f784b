/*
 * Computes a frame's CRC and compares it with the stored word, at any bit alignment.
 */
#include "FrameCrc.h"

#include <pylo/bits/BitReader.h>
#include <pylo/bits/Crc.h>

namespace pylo::mp3core {

uint16_t ComputeFrameCrc(const uint8_t* frame, size_t bitOffset, const FrameHeader& header) {
    bits::Crc crc = bits::Crc::Mpeg16();
    // Skips the first 16 header bits, and below the CRC word itself at bits 32 to 47.
    crc.UpdateBitString(frame, bitOffset + 16, 16);
    crc.UpdateBitString(frame, bitOffset + 48, header.SideInfoBytes() * 8);
    return static_cast<uint16_t>(crc.Value());
}

uint16_t StoredFrameCrc(const uint8_t* frame, size_t bitOffset) {
    // Rounds up to whole bytes: offset 3 needs 51 bits, hence 7 bytes.
    bits::BitReader reader(frame, (bitOffset + 48 + 7) / 8);
    reader.Seek(bitOffset + 32);
    return static_cast<uint16_t>(reader.Read(16));
}

bool FrameCrcMatches(const uint8_t* frame, size_t bitOffset, const FrameHeader& header) {
    if (!header.protectedByCrc)
        return true;
    return ComputeFrameCrc(frame, bitOffset, header) == StoredFrameCrc(frame, bitOffset);
}

} // namespace pylo::mp3core
