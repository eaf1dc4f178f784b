#pragma once
#include "PairCodeTables.h"

#include <array>
#include <cstdint>
#include <vector>

namespace mp3s {

class BitSource;

// The reader's form of one pair code table: two-way nodes; a positive child
// is the next node, a negative child is a leaf whose bitwise complement is
// a << 4 | b, and the child 0 is the escape leaf (also where the code space is
// left unused, so such a table costs one bit per pair whatever its value).
class PairTree {
  public:
    explicit PairTree(const PairCodeTable& table);

    enum class Result { Symbol, Escape, End };
    Result Read(BitSource& in, int& a, int& b) const;

    const std::vector<std::array<int16_t, 2>>& Nodes() const { return nodes_; }

  private:
    std::vector<std::array<int16_t, 2>> nodes_;
};

// The tree of each table of the code set, built once from the tables.
const PairTree& PairTreeFor(PairTableKind kind, int lav);

} // namespace mp3s
