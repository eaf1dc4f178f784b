/*
 * Checks the parameter parser on blocks whose content is known in advance. Most tests turn a table
 * of levels into bytes, load them into a bit reader, parse, and compare each value with the table.
 * The time-difference tests instead write the block field by field, so that the modes, the
 * references and the optional bits can be set one at a time. References live in the parser between
 * frames, so a test either uses a new parser for each block or relies on the order of its frames.
 */
#include "SpatialParameterParser.h"
#include "SideInfoBitReader.h"

#include "mp3ssyntax/LevelCoding.h"
#include "mp3ssyntax/PairBlock.h"
#include "mp3ssyntax/SideInfoBitWriter.h"

#include "SurroundTestWriter.h"

#include <gtest/gtest.h>

#include <random>

using namespace mp3sdec;
using pylo::test::TestBits;
using pylo::test::TestCoding;
using pylo::test::TestLevels;

namespace {

SideInfoBitReader Load(const std::vector<uint8_t>& bytes) {
    SideInfoBitReader r;
    r.Reset();
    r.Load(bytes.data(), bytes.size());
    return r;
}

std::vector<uint8_t> Block(const TestLevels& levels, TestCoding coding) {
    TestBits bits;
    pylo::test::WriteTestParameterBlock(bits, levels, coding);
    return bits.Bytes();
}

// Compares full levels, LSBs included. For the low-frequency channel only band 0 is transmitted,
// so whatever the table holds in its other bands is ignored.
void ExpectLevels(const SpatialParameterParser& parser, const TestLevels& levels) {
    for (int t = 0; t < 2; ++t)
        for (int p = 0; p < 5; ++p)
            for (int b = 0; b < (p == 2 ? 1 : 20); ++b)
                ASSERT_EQ(parser.Value(t, p, b), levels.level[t][p][b]) << t << p << b;
}

} // namespace

TEST(SpatialParameterParser, DirectLevelsOfEveryValue) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> level(0, 16), flag(0, 1);
    for (int round = 0; round < 20; ++round) {
        TestLevels levels;
        for (auto& set : levels.level)
            for (auto& ch : set)
                for (int& v : ch)
                    v = level(rng);
        for (auto& set : levels.enable)
            for (int& f : set)
                f = flag(rng);
        SpatialParameterParser parser;
        ASSERT_TRUE(parser.Setup(20));
        SideInfoBitReader in = Load(Block(levels, TestCoding::Direct));
        ASSERT_EQ(parser.Parse(in), 0);
        ExpectLevels(parser, levels);
        for (int t = 0; t < 2; ++t)
            for (int ch = 0; ch < 6; ++ch)
                EXPECT_EQ(parser.EnableFlags(t)[ch], levels.enable[t][ch]);
    }
}

// The field sizes follow from packing nine coarse values in base 9: five fit in 16 bits (59049
// combinations), two in 7 bits (81). Two sets of 20 bands make 40 values, hence eight fields. F1
// is absent because no channel uses differences.
TEST(SpatialParameterParser, AllDirectAtTheCentreReadsNoFlagsBeyondThePcm) {
    TestLevels levels; // every level 8: coarse 4, no LSB flags
    SpatialParameterParser parser;
    ASSERT_TRUE(parser.Setup(20));
    SideInfoBitReader in = Load(Block(levels, TestCoding::Direct));
    ASSERT_EQ(parser.Parse(in), 0);
    // 12 enable flags, F0, five direct flags, four channels of eight 16-bit
    // fields and the low-frequency channel's one 7-bit field.
    EXPECT_EQ(in.BitsRead(), 12u + 1 + 5 + 4 * 8 * 16 + 7);
    ExpectLevels(parser, levels);
}

TEST(SpatialParameterParser, FrequencyDifferencesWithLavTwoPairs) {
    TestLevels levels;
    for (int t = 0; t < 2; ++t)
        for (int p = 0; p < 5; ++p)
            for (int b = 0; b < 20; ++b)
                levels.level[t][p][b] = 8 + ((b + p + t) % 5) - 2; // 6..10, steps of 1
    SpatialParameterParser parser;
    ASSERT_TRUE(parser.Setup(20));
    SideInfoBitReader in = Load(Block(levels, TestCoding::FrequencyLav2));
    ASSERT_EQ(parser.Parse(in), 0);
    ExpectLevels(parser, levels);
    GranuleLevels g{};
    parser.LoadGranuleLevels(1, g);
    EXPECT_EQ(g[2][0], levels.level[1][2][0]);
    for (int b = 1; b < 20; ++b)
        EXPECT_EQ(g[2][b], 17); // the low-frequency channel sounds only in band 0
    EXPECT_EQ(g[4][7], levels.level[1][4][7]);
}

TEST(SpatialParameterParser, TruncatedBlocksFail) {
    TestLevels levels;
    // Level 11 among 8s gives coarse steps of +2 and -2, still within LAV 2, and its LSB makes the
    // block end with LSB data.
    levels.level[0][1][3] = 11;
    const std::vector<uint8_t> block = Block(levels, TestCoding::FrequencyLav2);
    // Runs from no bytes at all up to two bytes short of the full block. Each prefix gets its own
    // parser, so a failed parse cannot influence the next one.
    for (size_t keep = 0; keep + 1 < block.size(); ++keep) {
        SpatialParameterParser parser;
        ASSERT_TRUE(parser.Setup(20));
        SideInfoBitReader in = Load(std::vector<uint8_t>(block.begin(), block.begin() + keep));
        EXPECT_EQ(parser.Parse(in), 7) << keep;
    }
}

// Blocks with time differences, written with the syntax library's coders.
class TimeDifferenceBlock {
  public:
    // Public because the tests append the LSB flags and the alignment themselves, after the fifth
    // channel.
    mp3s::SideInfoBitWriter w;
    // Fields must be written in this order: 12 enable flags, F0, the direct flags, then F1, which
    // is present because some channel is not direct.
    void Head(int f0, int f1) {
        w.Write(0xFFF, 12);
        w.Write(static_cast<uint32_t>(f0), 1);
        w.Write(0, 5); // no channel direct
        w.Write(static_cast<uint32_t>(f1), 1);
    }
    // Both sets' differences of one channel as cross-set pairs of LAV 8.
    void Channel(int nb, int m0, int m1, const int* d0, const int* d1, bool writeM0, bool writeM1) {
        // M0 is in the stream only if F0 = 0 or F1 = 1, and M1 only if F1 = 0. Writing a bit the
        // parser does not expect would shift everything after it.
        if (writeM0)
            w.Write(static_cast<uint32_t>(m0), 1);
        if (writeM1)
            w.Write(static_cast<uint32_t>(m1), 1);
        mp3s::WritePairBlock(w, d0, d1, m0, m1, nb, 8, 1);
    }
};

TEST(SpatialParameterParser, BackwardAndForwardTimeDifferencesUseTheRightReferences) {
    SpatialParameterParser parser;
    ASSERT_TRUE(parser.Setup(20));
    // Frame 1, F0 = 0, F1 = 0: set 0 against the references (4 after set-up),
    // set 1 against set 0.
    {
        TimeDifferenceBlock blk;
        blk.Head(0, 0);
        int d0[20], d1[20];
        for (int p = 0; p < 5; ++p) {
            const int nb = p == 2 ? 1 : 20;
            for (int b = 0; b < nb; ++b) {
                d0[b] = (b % 3) - 1; // set 0 = 3, 4, 5
                d1[b] = 1;           // set 1 = set 0 + 1
            }
            blk.Channel(nb, 1, 1, d0, d1, true, true);
        }
        blk.w.Write(0, 1); // set 0 LSB flag 0 (its coarse levels are not all 4)
        blk.w.Write(0, 1);
        blk.w.AlignWithZeros();
        SideInfoBitReader in = Load(blk.w.Bytes());
        ASSERT_EQ(parser.Parse(in), 0);
        EXPECT_EQ(parser.Value(0, 0, 0), 2 * 3);
        EXPECT_EQ(parser.Value(0, 0, 1), 2 * 4);
        EXPECT_EQ(parser.Value(1, 0, 2), 2 * 6);
        EXPECT_EQ(parser.Reference(0, 2), 6); // coarse, before the LSB step
    }
    // Frame 2, F1 = 1: set 1 from frequency differences first, then set 0 =
    // set 1 - d.
    {
        TimeDifferenceBlock blk;
        blk.Head(1, 1);
        int d0[20], d1[20];
        for (int p = 0; p < 5; ++p) {
            const int nb = p == 2 ? 1 : 20;
            for (int b = 0; b < nb; ++b) {
                // The frequency start is 4, so the first difference gives 6 and the zeros carry it
                // through the remaining bands.
                d1[b] = b == 0 ? 2 : 0; // set 1 = 6 everywhere
                d0[b] = 2;              // set 0 = 4
            }
            blk.Channel(nb, 1, 0, d0, d1, true, false);
        }
        // A set whose coarse levels are all 4 has no LSB flag, so this single bit belongs to set
        // 1. Its 81 bands (4 * 20 + 1) then take one LSB each.
        blk.w.Write(1, 1); // set 1 only has LSBs: set 0 is at the centre
        for (int i = 0; i < 81; ++i)
            blk.w.Write(1, 1);
        blk.w.AlignWithZeros();
        SideInfoBitReader in = Load(blk.w.Bytes());
        ASSERT_EQ(parser.Parse(in), 0);
        // Coarse 6 - 2 = 4 gives level 8; adding the difference instead would give coarse 8, level
        // 16.
        EXPECT_EQ(parser.Value(0, 3, 5), 8);
        EXPECT_EQ(parser.Value(1, 3, 5), 11); // 2 * 6 - 1
    }
}

// Set 0 starts at 4 + 8 = 12 and the zero differences hold it there. Set 1 adds 8 in band 0 only,
// giving 20, then 12. The parse reports 7, yet these coarse values remain as references, so a
// later time-coded frame would start from them.
TEST(SpatialParameterParser, RangeRejectedFrameStillUpdatesTheReferences) {
    SpatialParameterParser parser;
    ASSERT_TRUE(parser.Setup(20));
    TimeDifferenceBlock blk;
    blk.Head(1, 0);
    int d0[20] = {}, d1[20] = {};
    d0[0] = 8;
    d1[0] = 8; // set 1 coarse 4 + 8 + 8 = 20: level 40
    for (int p = 0; p < 5; ++p)
        blk.Channel(p == 2 ? 1 : 20, 0, 1, d0, d1, false, true);
    // Both sets are off the centre, so each has its LSB flag, here 0.
    blk.w.Write(0, 2);
    blk.w.AlignWithZeros();
    SideInfoBitReader in = Load(blk.w.Bytes());
    EXPECT_EQ(parser.Parse(in), 7);
    EXPECT_EQ(parser.Reference(0, 0), 20);
    EXPECT_EQ(parser.Reference(0, 1), 12);
}
