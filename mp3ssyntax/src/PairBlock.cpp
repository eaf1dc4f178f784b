/*
 * Reads, writes and prices blocks that carry the differences of two sets as coded pairs. A block
 * is first laid out as runs of pointers into the caller's arrays, so the same run code serves both
 * in-set and cross-set pairing. Each run then goes through the tree or code table chosen by
 * pairing, mode and LAV, with its escaped pairs gathered behind it as PCM values. Reader, writer
 * and cost function must agree on the order and presence of every bit.
 */
#include "mp3ssyntax/PairBlock.h"

#include "PairCodeTables.h"
#include "PairFold.h"
#include "PairTree.h"
#include "mp3ssyntax/BitSource.h"
#include "mp3ssyntax/PcmGroups.h"
#include "mp3ssyntax/SideInfoBitWriter.h"

#include <stdexcept>
#include <utility>

namespace mp3s {
namespace {

// Reads one run of pairs; pair i goes to (*x[i], *y[i]).
bool ReadPairRun(BitSource& in, const PairTree& tree, int lav, int* const* x, int* const* y,
                 int pairs) {
    int escaped[kMaxPairBlockBands];
    int escapes = 0;
    for (int i = 0; i < pairs; ++i) {
        int a = 0;
        int b = 0;
        const PairTree::Result r = tree.Read(in, a, b);
        if (r == PairTree::Result::End)
            return false;
        if (r == PairTree::Result::Escape) {
            // An escape symbol has no sign or swap bits, and its values come only after the run's
            // last pair, so just the pair's position is kept here.
            escaped[escapes++] = i;
            continue;
        }
        if (!UnfoldPairSymbol(in, a, b, lav, *x[i], *y[i]))
            return false;
    }
    if (escapes == 0)
        return true;
    int first[kMaxPairBlockBands];
    int second[kMaxPairBlockBands];
    // Escaped values are sent shifted up by lav, which makes them non-negative: with lav 2 there
    // are 5 levels, and the pair (-1, 2) travels as 1, 4.
    if (!ReadPcmValues(in, first, second, escapes, 2 * lav + 1))
        return false;
    for (int e = 0; e < escapes; ++e) {
        *x[escaped[e]] = first[e] - lav;
        *y[escaped[e]] = second[e] - lav;
    }
    return true;
}

void CheckPair(int x, int y, int lav) {
    if (x < -lav || x > lav || y < -lav || y > lav)
        throw std::out_of_range("pair value outside the LAV");
}

void CheckPairBlock(int nb, int lav, int pairing) {
    // The band limit also protects the fixed arrays of the runs and escapes, which hold one
    // element per pair. An odd nb cannot be split into in-set pairs, as its last band would have
    // no partner.
    if (nb < 1 || nb > kMaxPairBlockBands || lav < 1 || lav > 8 || (pairing == 0 && nb % 2 != 0))
        throw std::invalid_argument("pair block outside the syntax");
}

void WritePairRun(SideInfoBitWriter& out, const PairCodeTable& table, const int* const* x,
                  const int* const* y, int pairs) {
    const int lav = table.lav;
    int first[kMaxPairBlockBands];
    int second[kMaxPairBlockBands];
    int escapes = 0;
    for (int i = 0; i < pairs; ++i) {
        const int px = *x[i];
        const int py = *y[i];
        // Throws before this pair is folded or written, but the block's head and earlier pairs are
        // already in out by then.
        CheckPair(px, py, lav);
        const FoldedPair f = FoldPair(px, py, lav);
        out.Write(table.Cell(f.a, f.b));
        if (table.IsEscape(f.a, f.b)) {
            first[escapes] = px + lav;
            second[escapes] = py + lav;
            ++escapes;
            continue;
        }
        // Sign comes before swap, the order in which UnfoldPairSymbol reads them.
        if (f.hasSign)
            out.Write(f.sign ? 1 : 0, 1);
        if (f.hasSwap)
            out.Write(f.swap ? 1 : 0, 1);
    }
    if (escapes > 0)
        WritePcmValues(out, first, second, escapes, 2 * lav + 1);
}

// Code words, sign and swap bits and escape values of one run, as
// WritePairRun writes them.
int PairRunCost(const PairCodeTable& table, const int* const* x, const int* const* y, int pairs) {
    const int lav = table.lav;
    int bits = 0;
    int escapes = 0;
    for (int i = 0; i < pairs; ++i) {
        CheckPair(*x[i], *y[i], lav);
        const FoldedPair f = FoldPair(*x[i], *y[i], lav);
        bits += table.Cell(f.a, f.b).length;
        if (table.IsEscape(f.a, f.b))
            ++escapes;
        else
            bits += f.hasSign + f.hasSwap;
    }
    return bits + PcmCost(escapes, 2 * lav + 1);
}

// Pointers to the pairs of one run: in-set pairs (v[0], v[1]), (v[2], v[3]),
// ... or cross-set pairs (a[b], b[b]).
template <typename T> struct PairRun {
    T* x[kMaxPairBlockBands];
    T* y[kMaxPairBlockBands];
    int pairs = 0;

    // 64 bands give 32 pairs. The loop would leave out the last band of an odd nb, which the
    // callers rule out beforehand.
    static PairRun InSet(T* v, int nb) {
        PairRun run;
        for (int i = 0; i + 1 < nb; i += 2) {
            run.x[run.pairs] = &v[i];
            run.y[run.pairs] = &v[i + 1];
            ++run.pairs;
        }
        return run;
    }
    static PairRun CrossSet(T* a, T* b, int nb) {
        PairRun run;
        for (int i = 0; i < nb; ++i) {
            run.x[i] = &a[i];
            run.y[i] = &b[i];
        }
        run.pairs = nb;
        return run;
    }
};

} // namespace

// Index 2 means 6 in the even family and 5 in the odd one, so the reader has to know the family;
// the block does not carry it.
int LavFromIndex(LavFamily family, int index) {
    return family == LavFamily::Even ? 2 * index + 2 : 2 * index + 1;
}

int LavIndex(int lav) {
    return lav % 2 == 0 ? lav / 2 - 1 : (lav - 1) / 2;
}

// A sign bit is read only when x + y is not 0, because negating (1, -1) gives the same pair as
// swapping it. A swap bit is read only when the two values differ. So (0, 0) takes no bits, (1, 1)
// a sign, (1, -1) a swap and (2, 1) both; for the last, bits 1 and 1 give (-2, -1) and then (-1,
// -2).
bool UnfoldPairSymbol(BitSource& in, int symbolA, int symbolB, int lav, int& x, int& y) {
    UnfoldSymbol(symbolA, symbolB, lav, x, y);
    if (x + y != 0) {
        const int32_t sign = in.Read(1);
        if (sign < 0)
            return false;
        if (sign) {
            x = -x;
            y = -y;
        }
    }
    if (x != y) {
        const int32_t swap = in.Read(1);
        if (swap < 0)
            return false;
        if (swap)
            std::swap(x, y);
    }
    return true;
}

// On false, a and b may already hold part of the block's values.
bool ReadPairBlock(BitSource& in, int* a, int* b, int modeA, int modeB, int nb, LavFamily family) {
    if (nb < 1 || nb > kMaxPairBlockBands)
        return false;
    int32_t pairing = 1;
    // An odd nb sends no pairing bit and keeps the preset 1, cross-set pairs.
    if (nb % 2 == 0 && (pairing = in.Read(1)) < 0)
        return false;
    const int32_t index = in.Read(2);
    if (index < 0)
        return false;
    const int lav = LavFromIndex(family, index);
    if (pairing == 0) {
        const auto runA = PairRun<int>::InSet(a, nb);
        const auto runB = PairRun<int>::InSet(b, nb);
        // The && keeps the stream order: set B's run starts where set A's ends, and is not read if
        // A's fails.
        return ReadPairRun(in, PairTreeFor(InSetKind(modeA), lav), lav, runA.x, runA.y,
                           runA.pairs) &&
               ReadPairRun(in, PairTreeFor(InSetKind(modeB), lav), lav, runB.x, runB.y, runB.pairs);
    }
    const auto run = PairRun<int>::CrossSet(a, b, nb);
    // Cross-set pairs mix both sets, so one table serves the whole run; with modes 0 and 1, a
    // single set of mode 1 is enough to select variant 1.
    return ReadPairRun(in, PairTreeFor(CrossSetKind(modeA | modeB), lav), lav, run.x, run.y,
                       run.pairs);
}

void WritePairBlock(SideInfoBitWriter& out, const int* a, const int* b, int modeA, int modeB,
                    int nb, int lav, int pairing) {
    CheckPairBlock(nb, lav, pairing);
    if (nb % 2 == 0)
        out.Write(pairing ? 1 : 0, 1);
    out.Write(static_cast<uint32_t>(LavIndex(lav)), 2);
    if (pairing == 0) {
        const auto runA = PairRun<const int>::InSet(a, nb);
        const auto runB = PairRun<const int>::InSet(b, nb);
        WritePairRun(out, PairCodes(InSetKind(modeA), lav), runA.x, runA.y, runA.pairs);
        WritePairRun(out, PairCodes(InSetKind(modeB), lav), runB.x, runB.y, runB.pairs);
        return;
    }
    const auto run = PairRun<const int>::CrossSet(a, b, nb);
    WritePairRun(out, PairCodes(CrossSetKind(modeA | modeB), lav), run.x, run.y, run.pairs);
}

int PairBlockCost(const int* a, const int* b, int modeA, int modeB, int nb, int lav, int pairing) {
    CheckPairBlock(nb, lav, pairing);
    const int head = (nb % 2 == 0 ? 1 : 0) + 2; // pairing bit, LAV index
    if (pairing == 0) {
        const auto runA = PairRun<const int>::InSet(a, nb);
        const auto runB = PairRun<const int>::InSet(b, nb);
        return head + PairRunCost(PairCodes(InSetKind(modeA), lav), runA.x, runA.y, runA.pairs) +
               PairRunCost(PairCodes(InSetKind(modeB), lav), runB.x, runB.y, runB.pairs);
    }
    const auto run = PairRun<const int>::CrossSet(a, b, nb);
    return head + PairRunCost(PairCodes(CrossSetKind(modeA | modeB), lav), run.x, run.y, run.pairs);
}

} // namespace mp3s
