#pragma once
#include "pylo/bits/BitReader.h"

#include <array>
#include <cstdint>
#include <vector>

namespace mp3info {

enum class SbrCodebook {
    EnvelopeFreq30,
    EnvelopeTime30,
    EnvelopeFreq15,
    EnvelopeTime15,
    BalanceFreq30,
    BalanceTime30,
    BalanceFreq15,
    BalanceTime15,
    NoiseTime30,
    BalanceNoiseTime30,
};

// A code tree of signed bytes, two per node (branch for bit 0, for bit 1): a
// non-negative entry is the next node, a negative entry e ends the code with
// value e + 64.
using SbrHuffmanTree = std::vector<std::array<int8_t, 2>>;

const SbrHuffmanTree& SbrHuffmanTreeFor(SbrCodebook book);

int32_t SbrHuffmanDecode(pylo::bits::BitReader& reader, const SbrHuffmanTree& tree);

} // namespace mp3info
