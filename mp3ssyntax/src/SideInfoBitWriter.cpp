/*
 * Appends bits, most significant first, to a byte buffer limited to capacity_; code words and zero
 * padding go through the same counted Write.
 */
#include "mp3ssyntax/SideInfoBitWriter.h"

#include "PairCodeTables.h"

#include <stdexcept>

namespace mp3s {

void SideInfoBitWriter::Write(uint32_t value, unsigned count) {
    for (unsigned i = count; i-- > 0;) {
        // A byte is added only when a bit needs it, so output that fills the capacity exactly does
        // not throw.
        if (bits_ % 8 == 0) {
            if (bytes_.size() >= capacity_)
                throw std::length_error("side information longer than its buffer");
            bytes_.push_back(0);
        }
        if ((value >> i) & 1u)
            bytes_.back() |= static_cast<uint8_t>(0x80u >> (bits_ % 8));
        ++bits_;
    }
}

void SideInfoBitWriter::Write(const PairCode& code) {
    Write(code.code, code.length);
}

void SideInfoBitWriter::AlignWithZeros() {
    Write(0, static_cast<unsigned>((8 - bits_ % 8) % 8));
}

} // namespace mp3s
