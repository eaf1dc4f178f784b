/*
 * Checks the seven-bit CRC ahead of the SBR data against the low bits of an 8-bit register.
 */
#include "sbr/SbrCrc.h"

#include "pylo/bits/Crc.h"

#include <algorithm>

namespace mp3info {

uint32_t SbrCrc7(const uint8_t* data, size_t bitOffset, size_t bitCount) {
    pylo::bits::Crc crc = pylo::bits::Crc::Record8();
    crc.UpdateBitString(data, bitOffset, bitCount);
    return crc.Value() & 0x7Fu;
}

bool SbrCheckCrc(pylo::bits::BitReader& r, const uint8_t* payload, bool pair, bool hasHeader,
                 const SbrConfig& config) {
    const size_t covered = pair ? (hasHeader ? 140 : 108) : (hasHeader ? 92 : 60);
    if (!r.ReadBit() && !config.crcRequired)
        return true;
    // With crcRequired set, these bits are read even when the flag is 0.
    const uint32_t expected = r.Read(7);
    if (r.Overrun())
        return false;
    // A short payload is checked over what remains.
    const size_t count = std::min(covered, r.BitsLeft());
    return SbrCrc7(payload, r.Position(), count) == expected;
}

} // namespace mp3info
