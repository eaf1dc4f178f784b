/*
 * Checks the pair codes, their trees, the folding and the blocks built on them, mostly by writing
 * bits and reading them back from memory. The table tests pin escape counts and sample words and
 * show that each table is a prefix code. The round trips compare the bit position as well as the
 * values, because a reader that takes one bit too many or too few spoils all that follows.
 */
#include "MemoryBitSource.h"
#include "PairCodeTables.h"
#include "PairFold.h"
#include "PairTree.h"
#include "mp3ssyntax/PairBlock.h"
#include "mp3ssyntax/ParameterBlock.h"
#include "mp3ssyntax/SideInfoBitWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

using namespace mp3s;

namespace {

const PairTableKind kKinds[] = {PairTableKind::InSet0, PairTableKind::CrossSet0,
                                PairTableKind::InSet1, PairTableKind::CrossSet1};

// Counts the cells sent as an escape; the result is 0 for a table whose escape word has length 0.
int EscapeCells(const PairCodeTable& t) {
    int n = 0;
    for (int a = 0; a <= t.lav; ++a)
        for (int b = 0; b <= t.lav; ++b)
            n += t.IsEscape(a, b);
    return n;
}

// Sum of 2^-length over the distinct code words.
double Kraft(const PairCodeTable& t) {
    // A set, because all escape cells share one word that may count only once. The escape word
    // added below merges with those cells in the same way.
    std::set<std::pair<int, int>> words;
    for (int a = 0; a <= t.lav; ++a)
        for (int b = 0; b <= t.lav; ++b)
            words.insert({t.Cell(a, b).code, t.Cell(a, b).length});
    if (t.escape.length)
        words.insert({t.escape.code, t.escape.length});
    double sum = 0;
    // A prefix code that uses its whole code space sums to 1: lengths 1, 2 and 2 give 0.5 + 0.25 +
    // 0.25. The terms are powers of two, so the sum is exact.
    for (const auto& w : words)
        sum += std::ldexp(1.0, -w.second);
    return sum;
}

} // namespace

TEST(PairCodes, EscapeCellsAndLengthsAreTheFormatsOwn) {
    struct Row {
        PairTableKind kind;
        int lav, cells, length;
    };
    // The last two numbers are the count of escape cells and the length of the escape word. InSet1
    // at LAV 8, for one, escapes in 72 of its 81 cells, and the cross-set tables there escape in
    // all 81.
    const Row rows[] = {
        // LAV 1 and 2: the fixed tables.
        {PairTableKind::InSet0, 1, 0, 0},
        {PairTableKind::CrossSet0, 1, 1, 3},
        {PairTableKind::InSet1, 1, 0, 0},
        {PairTableKind::CrossSet1, 1, 0, 0},
        {PairTableKind::InSet0, 2, 0, 0},
        {PairTableKind::CrossSet0, 2, 0, 0},
        {PairTableKind::InSet1, 2, 0, 0},
        {PairTableKind::CrossSet1, 2, 0, 0},
        // Odd LAVs.
        {PairTableKind::InSet0, 3, 0, 0},
        {PairTableKind::InSet1, 3, 1, 14},
        {PairTableKind::CrossSet0, 3, 2, 10},
        {PairTableKind::CrossSet1, 3, 1, 13},
        {PairTableKind::InSet0, 5, 5, 11},
        {PairTableKind::InSet1, 5, 9, 13},
        {PairTableKind::CrossSet0, 5, 12, 11},
        {PairTableKind::CrossSet1, 5, 7, 13},
        {PairTableKind::InSet0, 7, 23, 11},
        {PairTableKind::InSet1, 7, 46, 11},
        {PairTableKind::CrossSet0, 7, 53, 8},
        {PairTableKind::CrossSet1, 7, 47, 10},
        // Even LAVs.
        {PairTableKind::InSet0, 4, 1, 14},
        {PairTableKind::InSet1, 4, 6, 15},
        {PairTableKind::CrossSet0, 4, 8, 11},
        {PairTableKind::CrossSet1, 4, 2, 14},
        {PairTableKind::InSet0, 6, 13, 11},
        {PairTableKind::InSet1, 6, 35, 12},
        {PairTableKind::CrossSet0, 6, 22, 11},
        {PairTableKind::CrossSet1, 6, 32, 8},
        {PairTableKind::InSet0, 8, 59, 7},
        {PairTableKind::InSet1, 8, 72, 8},
        {PairTableKind::CrossSet0, 8, 81, 1},
        {PairTableKind::CrossSet1, 8, 81, 1},
    };
    for (const Row& r : rows) {
        const PairCodeTable& t = PairCodes(r.kind, r.lav);
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(r.kind) << " lav " << r.lav);
        EXPECT_EQ(t.lav, r.lav);
        EXPECT_EQ(EscapeCells(t), r.cells);
        EXPECT_EQ(t.escape.length, r.length);
    }
    // With the length of 1 from the rows above, this makes the escape a single 0 bit.
    EXPECT_EQ(PairCodes(PairTableKind::CrossSet0, 8).escape.code, 0);
}

TEST(PairCodes, EveryTableIsACompletePrefixCodeOfAtMost15Bits) {
    for (PairTableKind kind : kKinds)
        for (int lav = 1; lav <= 8; ++lav) {
            const PairCodeTable& t = PairCodes(kind, lav);
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " lav " << lav);
            for (int a = 0; a <= lav; ++a)
                for (int b = 0; b <= lav; ++b) {
                    // The PairTree constructor would not notice a word of length 0, since its
                    // insert loop would not run at all, so the minimum is tested here.
                    EXPECT_GE(t.Cell(a, b).length, 1);
                    EXPECT_LE(t.Cell(a, b).length, kMaxPairCodeLength);
                }
            // Only the one-bit escape of the cross-set LAV 8 tables leaves half
            // the code space unused.
            const bool allEscape =
                lav == 8 && (kind == PairTableKind::CrossSet0 || kind == PairTableKind::CrossSet1);
            // Both checks are needed. The sum does not show whether one word begins another, and
            // the tree does not report unused code space, because its constructor fills such
            // branches with escapes.
            EXPECT_DOUBLE_EQ(Kraft(t), allEscape ? 0.5 : 1.0);
            EXPECT_NO_THROW(PairTree{t}); // throws when one word prefixes another
        }
}

TEST(PairCodes, LavTwoTablesAreTheFixedOnes) {
    // In-set variant 0, spot checks of (a, b) -> code word.
    const PairCodeTable& t = PairCodes(PairTableKind::InSet0, 2);
    // The second number is the word's length, so leading zeros count: 0x76 with length 7 is sent
    // as 1110110.
    EXPECT_EQ(t.Cell(0, 0), (PairCode{0x2, 2}));
    // The highest cell has the shortest word because FoldPair counts odd sums down from the LAV:
    // at LAV 2 the small difference (1, 0) lands in (2, 2).
    EXPECT_EQ(t.Cell(2, 2), (PairCode{0x0, 1}));
    EXPECT_EQ(t.Cell(1, 2), (PairCode{0x76, 7}));
    EXPECT_EQ(PairCodes(PairTableKind::CrossSet0, 2).Cell(0, 2), (PairCode{0xFE, 8}));
    EXPECT_EQ(PairCodes(PairTableKind::CrossSet1, 2).Cell(1, 2), (PairCode{0x3A, 6}));
    EXPECT_EQ(PairCodes(PairTableKind::InSet1, 2).Cell(2, 1), (PairCode{0x7E, 7}));
}

TEST(PairCodes, EveryCodeWordDecodesToItsSymbolOrTheEscape) {
    for (PairTableKind kind : kKinds)
        for (int lav = 1; lav <= 8; ++lav) {
            const PairCodeTable& t = PairCodes(kind, lav);
            const PairTree& tree = PairTreeFor(kind, lav);
            for (int a = 0; a <= lav; ++a)
                for (int b = 0; b <= lav; ++b) {
                    SideInfoBitWriter w;
                    w.Write(t.Cell(a, b));
                    // The padding only completes the last byte. The position check below shows
                    // that the reader stopped at the end of the word and took none of it.
                    w.AlignWithZeros();
                    MemoryBitSource in(w.Bytes().data(), w.Bytes().size());
                    // Start values that no symbol can have, so outputs left unwritten fail the
                    // comparison.
                    int ra = -1, rb = -1;
                    const PairTree::Result r = tree.Read(in, ra, rb);
                    EXPECT_EQ(in.Position(), t.Cell(a, b).length);
                    if (t.IsEscape(a, b)) {
                        EXPECT_EQ(r, PairTree::Result::Escape) << lav << " " << a << b;
                    } else {
                        ASSERT_EQ(r, PairTree::Result::Symbol) << lav << " " << a << b;
                        EXPECT_EQ(ra, a);
                        EXPECT_EQ(rb, b);
                    }
                }
        }
}

TEST(PairCodes, CrossSetLavEightConsumesOneBitWhateverItsValue) {
    // The first bit is 1. The table has a single one-bit word, so one branch of the root is the
    // escape itself and the other was filled in as an escape by the PairTree constructor; either
    // value gives the same result.
    const uint8_t bytes[] = {0x80};
    MemoryBitSource in(bytes, 1);
    int a, b;
    EXPECT_EQ(PairTreeFor(PairTableKind::CrossSet1, 8).Read(in, a, b), PairTree::Result::Escape);
    EXPECT_EQ(in.Position(), 1u);
}

TEST(PairFold, FoldThenUnfoldRestoresEveryPairAndHitsEveryCell) {
    for (int lav = 1; lav <= 8; ++lav) {
        std::set<std::pair<int, int>> cells;
        for (int x = -lav; x <= lav; ++x)
            for (int y = -lav; y <= lav; ++y) {
                const FoldedPair f = FoldPair(x, y, lav);
                ASSERT_GE(f.a, 0);
                ASSERT_LE(f.a, lav);
                ASSERT_GE(f.b, 0);
                ASSERT_LE(f.b, lav);
                cells.insert({f.a, f.b});
                SideInfoBitWriter w;
                // The sign bit goes before the swap bit, and each is sent only where it is needed.
                // UnfoldPairSymbol gets just the symbol and the LAV, so it must work out from them
                // which bits to expect.
                if (f.hasSign)
                    w.Write(f.sign, 1);
                if (f.hasSwap)
                    w.Write(f.swap, 1);
                w.AlignWithZeros();
                MemoryBitSource in(w.Bytes().data(), w.Bytes().size());
                int rx = 0, ry = 0;
                ASSERT_TRUE(UnfoldPairSymbol(in, f.a, f.b, lav, rx, ry));
                EXPECT_EQ(rx, x);
                EXPECT_EQ(ry, y);
                EXPECT_EQ(in.Position(), size_t(f.hasSign) + f.hasSwap);
            }
        // Many pairs share a cell: at LAV 2, 25 pairs fall into 9 cells. As the indices were
        // checked to lie in 0..lav, the count alone proves that no cell is missed.
        EXPECT_EQ(cells.size(), size_t((lav + 1) * (lav + 1))) << lav;
    }
    // (0, 0) needs neither bit; (2, 2) has difference 0 and so no swap bit, and (1, -1) has sum 0
    // and so no sign bit.
    const FoldedPair zero = FoldPair(0, 0, 2), same = FoldPair(2, 2, 2),
                     opposite = FoldPair(1, -1, 2);
    EXPECT_FALSE(zero.hasSign || zero.hasSwap);
    EXPECT_TRUE(same.hasSign && !same.hasSwap);
    EXPECT_TRUE(!opposite.hasSign && opposite.hasSwap);
}

TEST(PairBlock, RoundTripsEveryLavPairingAndMode) {
    // The fixed seed gives the same blocks on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (int lav = 1; lav <= 8; ++lav)
        for (int nb : {1, 2, 7, 20})
            for (int pairing = 0; pairing <= 1; ++pairing)
                for (int modes = 0; modes < 4; ++modes) {
                    // Pairing 0 runs with even band counts only, which leaves 2 and 20 of the
                    // list.
                    if (pairing == 0 && nb % 2)
                        continue;
                    std::uniform_int_distribution<int> small(-lav, lav);
                    std::vector<int> a(nb), b(nb);
                    for (int i = 0; i < nb; ++i) {
                        // Two out of three values are halved, so a block mixes small differences
                        // with ones up to the LAV.
                        a[i] = i % 3 ? small(rng) / 2 : small(rng);
                        b[i] = small(rng);
                    }
                    a[0] = lav; // one extreme value in every block
                    SideInfoBitWriter w;
                    // The two low bits of modes are the two mode flags: 2 means first mode 0,
                    // second mode 1.
                    WritePairBlock(w, a.data(), b.data(), modes & 1, modes >> 1, nb, lav, pairing);
                    const size_t bits = w.BitCount();
                    w.Write(0x5, 3); // what follows must stay in place
                    w.AlignWithZeros();
                    MemoryBitSource in(w.Bytes().data(), w.Bytes().size());
                    // 99 lies outside the range of all LAVs tested, so a band the reader skips
                    // shows up in the comparison.
                    std::vector<int> ra(nb, 99), rb(nb, 99);
                    // The reader is told only whether the LAV is odd or even and must take the LAV
                    // itself, and the pairing, from the block.
                    const LavFamily family = lav % 2 ? LavFamily::Odd : LavFamily::Even;
                    ASSERT_TRUE(
                        ReadPairBlock(in, ra.data(), rb.data(), modes & 1, modes >> 1, nb, family));
                    EXPECT_EQ(in.Position(), bits);
                    EXPECT_EQ(ra, a) << lav << " " << nb << " " << pairing << " " << modes;
                    EXPECT_EQ(rb, b) << lav << " " << nb << " " << pairing << " " << modes;
                }
}

TEST(PairBlock, EndOfDataInsideABlockFails) {
    const int a[4] = {1, -2, 0, 2}, b[4] = {2, 2, -1, 0};
    SideInfoBitWriter w;
    WritePairBlock(w, a, b, 0, 1, 4, 2, 0);
    const std::vector<uint8_t> bytes = w.Bytes();
    // The division rounds down and keep stays below it, so at least one whole byte of the block is
    // missing each time: a block of 29 bits would be cut to 0, 1 and 2 bytes.
    for (size_t keep = 0; keep < w.BitCount() / 8; ++keep) {
        MemoryBitSource in(bytes.data(), keep);
        int ra[4], rb[4];
        EXPECT_FALSE(ReadPairBlock(in, ra, rb, 0, 1, 4, LavFamily::Even)) << keep;
    }
}

TEST(PairCodes, SmallDifferencesGetShortCodesAndLargeOnesEscape) {
    for (PairTableKind kind : kKinds)
        for (int lav = 3; lav <= 8; ++lav) {
            const PairCodeTable& t = PairCodes(kind, lav);
            if (EscapeCells(t) == (lav + 1) * (lav + 1))
                continue; // the one-bit escape tables
            // (1, 0) and (0, -1) both fold to cell (lav, lav) and differ only in their sign and
            // swap bits, so two cells are tested per table.
            for (auto [x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, -1}}) {
                const FoldedPair f = FoldPair(x, y, lav);
                EXPECT_FALSE(t.IsEscape(f.a, f.b));
                EXPECT_LE(t.Cell(f.a, f.b).length, 3) << lav << " " << x << " " << y;
            }
            // Sum 0 and difference 2 * lav put this pair in cell (0, lav). The bound also holds
            // where that cell escapes, as the shortest escape word among the tables that get here
            // has 7 bits.
            const FoldedPair far = FoldPair(lav, -lav, lav);
            EXPECT_GE(t.Cell(far.a, far.b).length, 7) << lav;
        }
}

TEST(ParameterBlock, CoherenceBlockFieldOrder) {
    // One channel of coherence differences, odd LAV, no enable flags, no LSBs.
    ParameterBlock block;
    block.withEnableFlags = false;
    block.withLsbs = false;
    block.directLevels = 8;
    ChannelCode c;
    c.direct = false;
    // mode0 is not set because its bit is left out when f0 is 1 and f1 is 0, as the reads below
    // expect.
    c.mode1 = 1;
    c.lav = 5;
    c.pairing = 0;
    c.bands = 20;
    for (int b = 0; b < 20; ++b) {
        // Set 0 holds -3 and then values from -1 to 1, set 1 values from -2 to 2, all within LAV
        // 5.
        c.set0[b] = b == 0 ? -3 : (b % 3) - 1;
        c.set1[b] = (b % 5) - 2;
    }
    block.channels.push_back(c);
    SideInfoBitWriter w;
    WriteParameterBlock(w, block);
    const size_t bits = w.BitCount();
    w.AlignWithZeros();
    MemoryBitSource in(w.Bytes().data(), w.Bytes().size());
    EXPECT_EQ(in.Read(1), 1); // F0
    EXPECT_EQ(in.Read(1), 0); // not direct
    EXPECT_EQ(in.Read(1), 0); // F1
    EXPECT_EQ(in.Read(1), 1); // M1 (M0 is implied)
    int a[20], b[20];
    // The modes are passed as the flags gave them: 0 for the implied M0 and 1 for the M1 just
    // read.
    ASSERT_TRUE(ReadPairBlock(in, a, b, 0, 1, 20, LavFamily::Odd));
    EXPECT_EQ(in.Position(), bits);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a[i], c.set0[i]);
        EXPECT_EQ(b[i], c.set1[i]);
    }
    // All direct: eight-level PCM, three bits a value, no F1.
    block.channels[0].direct = true;
    // Direct values must lie in 0..directLevels - 1, here 0 to 7.
    for (int i = 0; i < 20; ++i)
        block.channels[0].set0[i] = block.channels[0].set1[i] = i % 8;
    SideInfoBitWriter d;
    WriteParameterBlock(d, block);
    // Two bits for F0 and the direct flag, then 20 bands of two sets. Eight levels have no
    // grouping row, so each of the 40 values has its own 3-bit field, 122 bits in all.
    EXPECT_EQ(d.BitCount(), 2u + 40 * 3);
}
