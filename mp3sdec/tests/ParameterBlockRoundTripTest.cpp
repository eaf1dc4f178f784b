// The syntax library's block writer against the decoder's parser: every
// coding the format allows (direct, frequency and time differences forward
// and backward, every LAV and pairing, LSBs on and off) reads back as written,
// frame after frame with the references carried along.
#include "SideInfoBitReader.h"
#include "SpatialParameterParser.h"

#include "mp3ssyntax/LevelCoding.h"
#include "mp3ssyntax/ParameterBlock.h"
#include "mp3ssyntax/SideInfoBitWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

using namespace mp3sdec;

namespace {

using Sets = std::array<std::array<std::array<int, 20>, 5>, 2>;

// Index 2 is the low-frequency channel with a single band; the other four have 20, which makes 81
// values per set.
int BandsOf(int p) {
    return p == 2 ? 1 : 20;
}

// Rounds the largest magnitude up to an even LAV, with 2 as the floor: a peak of 5 gives 6. Both
// sets are searched because a channel carries one LAV for the two of them.
int ChooseLav(const int* a, const int* b, int n) {
    int largest = 2;
    for (int i = 0; i < n; ++i)
        largest = std::max({largest, std::abs(a[i]), std::abs(b[i])});
    return largest + largest % 2;
}

} // namespace

// One parser serves all frames, because time differences build on the references the previous
// frame left behind. The random draws share one seeded generator, so adding or moving a pick
// changes what follows it.
TEST(ParameterBlockRoundTrip, EveryCodingReadsBackThroughTheParser) {
    std::mt19937 rng(21);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    SpatialParameterParser parser;
    ASSERT_TRUE(parser.Setup(20));
    // Mirrors the references kept inside the parser, which stand at coarse level 4 after Setup.
    std::array<std::array<int, 20>, 5> reference;
    for (auto& r : reference)
        r.fill(4);
    int lavsSeen = 0;
    for (int frame = 0; frame < 300; ++frame) {
        // Level indices: smooth runs or anything in 0..16.
        Sets levels{};
        const bool smooth = frame % 3 != 0;
        for (auto& set : levels)
            for (auto& ch : set) {
                int v = pick(17);
                for (int& x : ch) {
                    // A smooth run moves at most 2 levels per band, which keeps frequency
                    // differences small enough for the low LAVs; independent draws bring out the
                    // high ones.
                    x = smooth ? std::clamp(v + pick(5) - 2, 0, 16) : pick(17);
                    v = x;
                }
            }
        Sets coarse{};
        mp3s::ParameterBlock block;
        for (auto& set : block.enable)
            for (int& f : set)
                f = pick(2);
        const int scheme = pick(3); // forward F0 = 1, forward F0 = 0, backward
        // The schemes give F0 and F1 as 1 and 0, 0 and 0, then 1 and 1.
        block.f0 = scheme == 1 ? 0 : 1;
        block.f1 = scheme == 2 ? 1 : 0;
        for (int t = 0; t < 2; ++t) {
            mp3s::LsbSet& lsb = block.lsb[t];
            lsb.flag = pick(4) != 0;
            for (int p = 0; p < 5; ++p) {
                // Level 11, for example, becomes coarse 6 with its LSB set (2 * 6 - 1). Level 8 is
                // coarse 4, which has no LSB, so the count can be smaller than the number of
                // bands.
                lsb.bits[p] = mp3s::SplitLsbs(levels[t][p].data(), coarse[t][p].data(),
                                              lsb.field[p], BandsOf(p));
                lsb.present = lsb.present || lsb.bits[p] > 0;
            }
        }
        for (int p = 0; p < 5; ++p) {
            mp3s::ChannelCode c;
            c.bands = BandsOf(p);
            const int* c0 = coarse[0][p].data();
            const int* c1 = coarse[1][p].data();
            c.direct = pick(4) == 0;
            if (c.direct) {
                std::copy(c0, c0 + c.bands, c.set0.begin());
                std::copy(c1, c1 + c.bands, c.set1.begin());
            } else if (block.f1 == 0) {
                // Only F0 = 0 lets set 0 refer to the previous frame; otherwise it has to use
                // frequency differences.
                c.mode0 = block.f0 == 0 ? pick(2) : 0;
                c.mode1 = pick(2);
                if (c.mode0)
                    mp3s::TimeDifferences(reference[p].data(), c0, c.set0.data(), c.bands);
                else
                    mp3s::FrequencyDifferences(mp3s::kLevelStart, c0, c.set0.data(), c.bands);
                if (c.mode1)
                    mp3s::TimeDifferences(c0, c1, c.set1.data(), c.bands);
                else
                    mp3s::FrequencyDifferences(mp3s::kLevelStart, c1, c.set1.data(), c.bands);
            } else {
                // Set 1 is coded first and on its own here, so only set 0 has a mode to choose.
                c.mode0 = pick(2);
                mp3s::FrequencyDifferences(mp3s::kLevelStart, c1, c.set1.data(), c.bands);
                if (c.mode0) // set 0 = set 1 - d
                    mp3s::TimeDifferences(c0, c1, c.set0.data(), c.bands);
                else
                    mp3s::FrequencyDifferences(mp3s::kLevelStart, c0, c.set0.data(), c.bands);
            }
            if (!c.direct) {
                c.lav = ChooseLav(c.set0.data(), c.set1.data(), c.bands);
                lavsSeen |= 1 << c.lav;
                // Pairing 1 joins the same band of both sets. A single band has no neighbour
                // within its set, so it must use this one.
                c.pairing = c.bands % 2 == 0 ? pick(2) : 1;
            }
            block.channels.push_back(c);
        }
        mp3s::SideInfoBitWriter w;
        mp3s::WriteParameterBlock(w, block);
        // Taken before the alignment, since the parser must stop at the last coded bit and leave
        // the padding unread.
        const size_t bits = w.BitCount();
        w.AlignWithZeros();
        SideInfoBitReader in;
        in.Reset();
        in.Load(w.Bytes().data(), w.Bytes().size());
        ASSERT_EQ(parser.Parse(in), 0) << frame;
        EXPECT_EQ(in.BitsRead(), bits) << frame;
        for (int t = 0; t < 2; ++t)
            for (int p = 0; p < 5; ++p)
                for (int b = 0; b < BandsOf(p); ++b) {
                    // With the flag off the LSBs are lost, so level 11 reads back as 12.
                    const int expected = block.lsb[t].flag ? levels[t][p][b] : 2 * coarse[t][p][b];
                    ASSERT_EQ(parser.Value(t, p, b), expected) << frame << " " << t << p << b;
                }
        for (int t = 0; t < 2; ++t)
            for (int ch = 0; ch < 6; ++ch)
                ASSERT_EQ(parser.EnableFlags(t)[ch], block.enable[t][ch]);
        for (int p = 0; p < 5; ++p) {
            // Set 1's coarse levels become the next frame's references whichever coding was used,
            // direct included.
            std::copy(coarse[1][p].begin(), coarse[1][p].end(), reference[p].begin());
            for (int b = 0; b < BandsOf(p); ++b)
                ASSERT_EQ(parser.Reference(p, b), reference[p][b]);
        }
    }
    // Fails if a changed seed or level pattern leaves one of the four LAVs untested.
    EXPECT_EQ(lavsSeen, (1 << 2) | (1 << 4) | (1 << 6) | (1 << 8));
}
