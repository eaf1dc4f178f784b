#pragma once
#include <cstdint>

namespace mp3s {

// One code word: the low `length` bits of `code`, most significant first.
struct PairCode {
    uint16_t code;
    uint8_t length;
};

inline bool operator==(const PairCode& a, const PairCode& b) {
    return a.code == b.code && a.length == b.length;
}

// The four table sets of a family: in-set and cross-set pairs, variant 0
// (frequency differences only) and variant 1 (time differences involved).
enum class PairTableKind { InSet0 = 0, CrossSet0 = 1, InSet1 = 2, CrossSet1 = 3 };

inline PairTableKind InSetKind(int mode) {
    return mode ? PairTableKind::InSet1 : PairTableKind::InSet0;
}
inline PairTableKind CrossSetKind(int variant) {
    return variant ? PairTableKind::CrossSet1 : PairTableKind::CrossSet0;
}

// The code of one largest absolute value (LAV): a code word for each of the
// (lav + 1)^2 symbols (a, b), and the escape word. A cell holding the escape
// word is sent as an escape; a table without escape cells has an escape word
// of length 0.
struct PairCodeTable {
    int lav;
    const PairCode* cells;
    PairCode escape;

    const PairCode& Cell(int a, int b) const { return cells[a * (lav + 1) + b]; }
    bool IsEscape(int a, int b) const { return escape.length > 0 && Cell(a, b) == escape; }
};

// The one code set writer and reader share; lav 1 to 8 (odd LAVs for the
// coherence data, even LAVs for the levels).
const PairCodeTable& PairCodes(PairTableKind kind, int lav);

constexpr int kMaxPairCodeLength = 15;

} // namespace mp3s
