/*
 * Folds a difference pair into a table symbol plus sign and swap bits, and maps a symbol back to
 * the pair those bits then adjust.
 */
#include "PairFold.h"

namespace mp3s {

FoldedPair FoldPair(int x, int y, int lav) {
    FoldedPair f;
    int s = x + y;
    int d = x - y;
    if (s != 0) {
        f.hasSign = true;
        f.sign = s < 0;
        if (f.sign) {
            s = -s;
            d = -d;
        }
    }
    if (d != 0) {
        f.hasSwap = true;
        f.swap = d < 0;
        if (f.swap)
            d = -d;
    }
    if (s % 2 == 0) {
        f.a = s / 2;
        f.b = d / 2;
    } else {
        // s and d share their parity, so odd sums take the cells with a + b above lav: at lav 2,
        // (1, 0) gives s = d = 1 and cell (2, 2).
        f.a = lav - (s - 1) / 2;
        f.b = lav - (d - 1) / 2;
    }
    return f;
}

void UnfoldSymbol(int a, int b, int lav, int& x, int& y) {
    if (a + b <= lav) {
        x = a + b;
        y = a - b;
    } else {
        x = 2 * lav + 1 - (a + b);
        y = b - a;
    }
}

} // namespace mp3s
