#pragma once

namespace mp3s {

// A pair (x, y) of differences, |x| and |y| at most the LAV, folded into a
// table symbol (a, b) and the sign and swap bits that restore it.
struct FoldedPair {
    int a = 0;
    int b = 0;
    bool hasSign = false; // x + y is not 0: a sign bit follows the code word
    bool sign = false;
    bool hasSwap = false; // x and y differ: a swap bit follows
    bool swap = false;
};

FoldedPair FoldPair(int x, int y, int lav);

// The pair a symbol stands for before its sign and swap bits are applied.
void UnfoldSymbol(int a, int b, int lav, int& x, int& y);

} // namespace mp3s
