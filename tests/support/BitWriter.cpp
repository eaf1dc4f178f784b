/*
 * Appends bits to a byte vector that grows by a zero byte at each byte boundary, so only one bits
 * need setting. Putting 5 in 3 bits gives 0xA0.
 */
#include "BitWriter.h"

namespace pylo::test {

void BitWriter::Put(uint32_t value, unsigned bits) {
    for (unsigned i = bits; i-- > 0;) {
        if ((size_ & 7) == 0)
            bytes_.push_back(0);
        if ((value >> i) & 1u)
            bytes_.back() |= static_cast<uint8_t>(0x80u >> (size_ & 7));
        ++size_;
    }
}

void BitWriter::PutBits(const BitWriter& other) {
    for (size_t i = 0; i < other.Size(); ++i)
        Put(other.Bit(i) ? 1u : 0u, 1);
}

void BitWriter::PadTo(size_t bits) {
    while (size_ < bits)
        Put(0, 1);
}

} // namespace pylo::test
