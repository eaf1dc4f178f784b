/*
 * Feeds bytes and bit strings at any offset through one bitwise shift register, so the value does
 * not depend on how a message is split into calls.
 */
#include "pylo/bits/Crc.h"

namespace pylo::bits {

void Crc::UpdateBits(uint32_t bits, unsigned count) {
    const uint32_t top = 1u << (width_ - 1);
    for (unsigned i = count; i-- > 0;) {
        const bool in = (bits >> i) & 1u;
        // Sampled before the shift, because the mask then drops this bit.
        const bool msb = (value_ & top) != 0;
        value_ = (value_ << 1) & mask_;
        if (in != msb)
            value_ ^= poly_;
    }
}

void Crc::UpdateBytes(const uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i)
        UpdateBits(data[i], 8);
}

void Crc::UpdateBitString(const uint8_t* data, size_t bitOffset, size_t bitCount) {
    for (size_t i = 0; i < bitCount; ++i) {
        const size_t pos = bitOffset + i;
        UpdateBits((data[pos >> 3] >> (7 - (pos & 7))) & 1u, 1);
    }
}

} // namespace pylo::bits
