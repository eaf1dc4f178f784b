#pragma once

namespace mp3s {

class BitSource;
class SideInfoBitWriter;

// Which LAVs a block's 2-bit LAV index stands for: even 2, 4, 6, 8 (levels)
// or odd 1, 3, 5, 7 (coherence).
enum class LavFamily { Even, Odd };

int LavFromIndex(LavFamily family, int index);
int LavIndex(int lav);

// Bands per set a pair block can carry.
constexpr int kMaxPairBlockBands = 64;

// One pair block holding the differences of two sets A and B of nb values:
// the pairing bit (only for even nb), the LAV index, the pairs and their
// escape values. Pairing 0 pairs neighbouring bands within a set (in-set
// table of the set's mode); pairing 1 pairs band b of A with band b of B
// (cross-set table of variant modeA | modeB). False when the data ends.
bool ReadPairBlock(BitSource& in, int* a, int* b, int modeA, int modeB, int nb, LavFamily family);

// The writer's side: `lav` (1 to 8) picks the family by its parity; every
// value must lie within -lav..lav, and pairing 0 needs an even nb.
void WritePairBlock(SideInfoBitWriter& out, const int* a, const int* b, int modeA, int modeB,
                    int nb, int lav, int pairing);
// The number of bits WritePairBlock writes for the same arguments.
int PairBlockCost(const int* a, const int* b, int modeA, int modeB, int nb, int lav, int pairing);

// The pair (x, y) of a symbol read from a tree, with its sign and swap bits
// read; false when the data ends.
bool UnfoldPairSymbol(BitSource& in, int symbolA, int symbolB, int lav, int& x, int& y);

} // namespace mp3s
