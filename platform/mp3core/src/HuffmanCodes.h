#pragma once
#include <cstdint>

namespace pylo::mp3core::huffman {

// One big-value code table: `size` x `size` code words (nullptr for the
// unused table numbers 0, 4 and 14) and the escape width of value 15. The
// stored lengths count the sign bits of the pair too (one per non-zero
// value); CodeLength gives the length of the code word alone.
struct BigValueTable {
    const uint16_t* codes;
    const uint8_t* lengths;
    uint8_t size;
    uint8_t linbits;
};

struct QuadTable {
    const uint16_t* codes;
    const uint8_t* lengths;
};

extern const BigValueTable kBigValueTables[32];

inline unsigned CodeLength(const BigValueTable& t, unsigned x, unsigned y) {
    return t.lengths[x * t.size + y] - (x != 0) - (y != 0);
}
extern const QuadTable kQuadTables[2];

} // namespace pylo::mp3core::huffman
