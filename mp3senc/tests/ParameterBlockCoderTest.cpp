// Choosing how each coded channel is sent: costs are the bits actually
// written, and equal costs go to direct values, then FF, then FT or TF, the
// forward scheme, and cross-set pairs.
#include "ParameterBlockCoder.h"

#include "SideInfoBitReader.h"
#include "SpatialParameterParser.h"

#include "mp3ssyntax/LevelCoding.h"
#include "mp3ssyntax/PcmGroups.h"
#include "mp3ssyntax/SideInfoBitWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace pylo::mp3senc;

namespace {

using Set = std::vector<int>;

// Coarse levels of two sets of 20 bands, chosen so that their options cost
// as noted.
struct Channel {
    Set s0, s1;
};
// direct 128, FF 128, FT 170, TF 192
const Channel kDirectTie{{0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 2, 2, 3, 3, 4},
                         {2, 2, 0, 3, 0, 1, 0, 2, 3, 5, 6, 5, 1, 8, 6, 4, 5, 4, 1, 5}};
// FF 121, FT 121, TF 167
const Channel kFfFtTie{{5, 4, 4, 3, 3, 3, 3, 2, 1, 2, 2, 1, 2, 2, 3, 4, 5, 5, 5, 5},
                       {8, 7, 3, 5, 6, 3, 5, 6, 2, 2, 4, 4, 6, 6, 3, 5, 8, 6, 8, 5}};
// FF 112, FT 121, TF 112
const Channel kFfTfTie{{0, 1, 1, 3, 3, 3, 4, 6, 6, 4, 5, 7, 8, 8, 8, 6, 8, 6, 4, 5},
                       {2, 2, 4, 4, 3, 4, 5, 5, 6, 5, 6, 7, 6, 7, 6, 6, 7, 5, 7, 8}};
// Equal sets: FF 180, FT 112, TF 112
const Channel kFtTfTie{{0, 3, 1, 0, 2, 7, 1, 0, 3, 4, 6, 7, 7, 4, 4, 4, 8, 7, 4, 0},
                       {0, 3, 1, 0, 2, 7, 1, 0, 3, 4, 6, 7, 7, 4, 4, 4, 8, 7, 4, 0}};
// FF 89, FT 93, TF 84: the backward scheme saves 5 bits
const Channel kBackwardWins{{1, 0, 0, 0, 1, 2, 1, 0, 0, 1, 2, 1, 1, 0, 0, 0, 1, 0, 1, 2},
                            {2, 1, 1, 1, 1, 1, 2, 0, 1, 2, 2, 1, 1, 1, 1, 1, 0, 1, 2, 1}};
// FF 106, FT 94, TF 93: backward 1 bit cheaper
const Channel kBackwardByOne{{0, 1, 2, 3, 4, 5, 6, 7, 6, 6, 5, 6, 6, 6, 7, 6, 5, 4, 3, 2},
                             {0, 2, 2, 4, 4, 4, 7, 7, 7, 6, 6, 6, 6, 7, 8, 6, 4, 5, 3, 3}};
// FF 87, FT 76, TF 77: forward 1 bit cheaper
const Channel kForwardByOne{{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0},
                            {0, 0, 0, 1, 1, 0, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0}};
const Channel kCentred{Set(20, 4), Set(20, 4)};

// Five coded channels: the given ones first, centred ones after; the
// low-frequency channel has one band.
BlockValues LevelValues(const std::vector<const Channel*>& channels) {
    BlockValues v;
    v.channels = 5;
    for (int p = 0; p < 5; ++p) {
        const Channel& c = p < int(channels.size()) ? *channels[size_t(p)] : kCentred;
        v.bands[size_t(p)] = p == 2 ? 1 : 20;
        for (int b = 0; b < v.bands[size_t(p)]; ++b) {
            v.set[0][size_t(p)][size_t(b)] = c.s0[size_t(b)];
            v.set[1][size_t(p)][size_t(b)] = c.s1[size_t(b)];
        }
    }
    return v;
}

// The block written with the LSB flags the reader expects (0: coarse only).
mp3s::SideInfoBitWriter WriteLevels(CodedBlock& coded, const BlockValues& v) {
    for (int t = 0; t < 2; ++t)
        for (int p = 0; p < 5; ++p)
            coded.block.lsb[size_t(t)].present =
                coded.block.lsb[size_t(t)].present ||
                mp3s::CountLsbBands(v.set[size_t(t)][size_t(p)].data(), v.bands[size_t(p)]) > 0;
    mp3s::SideInfoBitWriter out;
    mp3s::WriteParameterBlock(out, coded.block);
    return out;
}

} // namespace

TEST(ParameterBlockCoder, CountedCostsAreTheBitsWritten) {
    std::mt19937 rng(3);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int round = 0; round < 200; ++round) {
        const bool levels = round % 2 == 0;
        const BlockKind& kind = levels ? kLevelBlock : kCoherenceBlock;
        const int top = levels ? 8 : 7;
        BlockValues v;
        v.channels = levels ? 5 : 1;
        const int spread = 1 + pick(top);
        for (int p = 0; p < v.channels; ++p) {
            v.bands[size_t(p)] = levels && p == 2 ? 1 : 20;
            int walk = pick(top + 1);
            for (int t = 0; t < 2; ++t)
                for (int b = 0; b < v.bands[size_t(p)]; ++b) {
                    walk = std::clamp(walk + pick(2 * spread + 1) - spread, 0, top);
                    v.set[size_t(t)][size_t(p)][size_t(b)] = walk;
                }
        }
        CodedBlock coded = CodeBlock(v, kind);
        coded.block.withEnableFlags = false;
        coded.block.withLsbs = false;
        mp3s::SideInfoBitWriter out;
        mp3s::WriteParameterBlock(out, coded.block);
        // Beside the channels' own bits: F0, the direct flags and F1 when some
        // channel is not direct.
        bool allDirect = true;
        for (const auto& c : coded.block.channels)
            allDirect = allDirect && c.direct;
        const size_t overhead = 1 + size_t(v.channels) + (allDirect ? 0 : 1);
        ASSERT_EQ(out.BitCount(), size_t(coded.choice.bits) + overhead) << round;
    }
}

TEST(ParameterBlockCoder, EqualCostsFollowTheFixedOrder) {
    using O = ChannelOption;
    struct Case {
        std::string name;
        std::vector<const Channel*> channels;
        int f1;
        std::vector<O> options;
    };
    const std::vector<Case> cases = {
        {"direct over FF", {&kDirectTie}, 0, {O::Direct}},
        {"FF over FT", {&kFfFtTie}, 0, {O::FF}},
        {"FF over TF in the backward scheme", {&kFfTfTie, &kBackwardWins}, 1, {O::FF, O::TF}},
        // FT costs what TF costs, but with F1 = 1 only TF reads back.
        {"the backward scheme's own option", {&kFtTfTie, &kBackwardWins}, 1, {O::TF, O::TF}},
        {"forward over backward", {&kBackwardByOne, &kForwardByOne}, 0, {O::FT, O::FT}},
    };
    mp3sdec::SpatialParameterParser parser;
    ASSERT_TRUE(parser.Setup(20));
    for (const Case& c : cases) {
        const BlockValues v = LevelValues(c.channels);
        CodedBlock coded = CodeBlock(v, kLevelBlock);
        EXPECT_EQ(coded.choice.f1, c.f1) << c.name;
        for (size_t p = 0; p < c.options.size(); ++p)
            EXPECT_EQ(coded.choice.option[p], c.options[p]) << c.name << " channel " << p;

        const mp3s::SideInfoBitWriter out = WriteLevels(coded, v);
        mp3sdec::SideInfoBitReader in;
        in.Reset();
        in.Load(out.Bytes().data(), out.Bytes().size());
        ASSERT_EQ(parser.Parse(in), mp3sdec::SpatialParameterParser::kOk) << c.name;
        for (int t = 0; t < 2; ++t)
            for (int p = 0; p < 5; ++p)
                for (int b = 0; b < v.bands[size_t(p)]; ++b)
                    ASSERT_EQ(parser.Value(t, p, b), 2 * v.set[size_t(t)][size_t(p)][size_t(b)])
                        << c.name << " set " << t << " channel " << p << " band " << b;
    }
}

TEST(ParameterBlockCoder, EqualPairingCostsKeepCrossSetPairs) {
    // Backward time differences and frequency differences whose in-set and
    // cross-set pairs both cost 93 bits with LAV 4.
    const int a[] = {1, 0, -1, 1, 1, -1, -1, 1, 0, 0, 0, -1, 0, -1, 1, -1, 1, 0, 0, 0};
    const int b[] = {-2, 0, -1, 1, 1, -2, 0, 3, -1, -1, -1, 0, 0, 0, 1, -2, 1, 0, -1, 1};
    ASSERT_EQ(ChooseLav(a, b, 20, mp3s::LavFamily::Even), 4);
    ASSERT_EQ(mp3s::PairBlockCost(a, b, 1, 0, 20, 4, 0), 93);
    const PairingChoice choice = ChoosePairing(a, b, 1, 0, 20, 4);
    EXPECT_EQ(choice.pairing, 1);
    EXPECT_EQ(choice.bits, 93);
}

TEST(ParameterBlockCoder, LavFollowsTheLargestValueAndTheFamily) {
    struct Row {
        int largest;
        int even, odd;
    };
    const Row rows[] = {{0, 2, 3}, {1, 2, 3}, {2, 2, 3}, {3, 4, 3}, {4, 4, 5},
                        {5, 6, 5}, {6, 6, 7}, {7, 8, 7}, {8, 8, 9}};
    for (const Row& r : rows) {
        const int a[] = {0, -r.largest, 1};
        const int b[] = {0, 0, -1};
        EXPECT_EQ(ChooseLav(a, b, 3, mp3s::LavFamily::Even), r.even) << r.largest;
        if (r.largest < 8) { // coherence values stay within -7..7
            EXPECT_EQ(ChooseLav(a, b, 3, mp3s::LavFamily::Odd), r.odd) << r.largest;
        }
    }
}
