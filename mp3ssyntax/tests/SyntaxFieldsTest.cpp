/*
 * Pins the bit-level forms of the surround frame, grouped PCM fields, spatial header and level
 * coding. Literal bytes and hand-worked numbers stand beside the round trips, because a writer and
 * a reader that shared one mistake would still agree. In the round trips, bits go out through a
 * SideInfoBitWriter, which is padded with AlignWithZeros before a MemoryBitSource reads its bytes.
 */
#include "MemoryBitSource.h"
#include "mp3ssyntax/LevelCoding.h"
#include "mp3ssyntax/PcmGroups.h"
#include "mp3ssyntax/SideInfoBitWriter.h"
#include "mp3ssyntax/SpatialHeader.h"
#include "mp3ssyntax/SurroundFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

using namespace mp3s;

TEST(SurroundFrame, Crc12CheckValues) {
    EXPECT_EQ(SurroundFrameCrc12(nullptr, 0), 0xFFF);
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(SurroundFrameCrc12(abc, 3), 0xB52);
}

TEST(SurroundFrame, BuildThenFindRoundTrips) {
    const uint8_t payload[] = {0x61, 0x80, 0x12};
    // The stray 0xCF 0x31 looks like a head. Taken with the next byte, 0xCF, it would announce
    // 0x1C = 28 bytes where nine remain, so the search has to move on to offset 3.
    std::vector<uint8_t> run = {0x00, 0xCF, 0x31};
    const std::vector<uint8_t> frame = BuildSurroundFrame(payload, 3);
    ASSERT_EQ(frame.size(), 7u);
    EXPECT_EQ(frame[0], 0xCF);
    EXPECT_EQ(frame[1], 0x30);
    // The length counts the four head bytes too: 4 + 3 = 7, which fits the low nibble of the
    // length kept here.
    EXPECT_EQ(frame[2] >> 4, 7);
    run.insert(run.end(), frame.begin(), frame.end());
    const auto span = FindSurroundFrame(run.data(), run.size());
    ASSERT_TRUE(span);
    EXPECT_EQ(span->offset, 3u);
    EXPECT_EQ(span->length, 7u);
    // The array holds three bytes, so an oversized count must be refused before the payload is
    // read.
    EXPECT_TRUE(BuildSurroundFrame(payload, kMaxSurroundPayload + 1).empty());
    EXPECT_EQ(BuildSurroundFrame(payload, 0).size(), 4u);
}

TEST(SurroundFrame, HeadIsWrittenOnlyWhenTheFrameFits) {
    const uint8_t payload[] = {0x60, 0x3F, 0x00};
    uint8_t out[8] = {};
    EXPECT_EQ(WriteSurroundFrameHead(payload, 3, out, 6), 0u);
    EXPECT_EQ(out[0], 0);
    ASSERT_EQ(WriteSurroundFrameHead(payload, 3, out, 7), 7u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 7), BuildSurroundFrame(payload, 3));
}

TEST(SideInfoBitWriter, StopsAtItsCapacity) {
    SideInfoBitWriter out(2);
    // 0xABC leaves four bits free in the second byte and 0xF fills them, giving 0xAB 0xCF. The
    // refused seventeenth bit must change neither the bytes nor the count.
    out.Write(0xABC, 12);
    out.Write(0xF, 4); // fills the second byte
    EXPECT_THROW(out.Write(1, 1), std::length_error);
    ASSERT_EQ(out.Bytes().size(), 2u);
    EXPECT_EQ(out.Bytes()[0], 0xAB);
    EXPECT_EQ(out.Bytes()[1], 0xCF);
    EXPECT_EQ(out.BitCount(), 16u);
}

TEST(SurroundFrame, LengthsBelowTheHeadAreNoFrame) {
    for (unsigned length = 0; length < 4; ++length) {
        // Head with the given length and the empty payload's CRC 0xFFF.
        const uint8_t bytes[] = {0xCF, static_cast<uint8_t>(0x30 | length >> 4),
                                 static_cast<uint8_t>((length & 0xF) << 4 | 0xF), 0xFF, 0x00};
        EXPECT_FALSE(SurroundFrameLengthAt(bytes, sizeof bytes, 0)) << length;
    }
}

TEST(PcmGroups, WidthsAndRoundTrip) {
    // A field is the smallest width that holds Q^k combinations: 9^5 = 59049 fits 16 bits, 17^5 =
    // 1419857 needs 21 and 13^4 = 28561 needs 15.
    EXPECT_EQ(PcmFieldWidth(9, 5), 16);
    EXPECT_EQ(PcmFieldWidth(17, 5), 21);
    EXPECT_EQ(PcmFieldWidth(13, 4), 15);
    EXPECT_EQ(PcmFieldWidth(8, 1), 3);
    EXPECT_EQ(PcmFieldWidth(15, 1), 4);
    EXPECT_EQ(PcmCost(20, 9), 8 * 16); // 40 values: eight groups of five
    EXPECT_EQ(PcmCost(1, 9), 7);
    // Steps of four pairs give 2, 10, 18, 26, 34 and 42 values. For a Q packed in fives that
    // leaves every remainder from 0 to 4, so short last groups are exercised too.
    for (int q : {3, 5, 7, 8, 9, 11, 13, 15, 17})
        for (int pairs = 1; pairs <= 21; pairs += 4) {
            std::vector<int> a(pairs), b(pairs);
            for (int i = 0; i < pairs; ++i) {
                a[i] = (i * 7 + 3) % q;
                b[i] = i == 0 ? q - 1 : (i * 5) % q;
            }
            SideInfoBitWriter w;
            WritePcmValues(w, a.data(), b.data(), pairs, q);
            // Compared before the padding, which would hide a cost that is off by a few bits.
            EXPECT_EQ(w.BitCount(), size_t(PcmCost(pairs, q)));
            w.AlignWithZeros();
            MemoryBitSource in(w.Bytes().data(), w.Bytes().size());
            std::vector<int> ra(pairs), rb(pairs);
            ASSERT_TRUE(ReadPcmValues(in, ra.data(), rb.data(), pairs, q));
            EXPECT_EQ(ra, a) << q;
            EXPECT_EQ(rb, b) << q;
        }
}

TEST(PcmGroups, EveryValueOfAFieldIsARemainderByQ) {
    // Fields of all ones hold more than Q^k - 1; the leading value is reduced
    // by Q like the others, so every value lies in 0..Q-1.
    struct Case {
        int q;
        int pairs;
        std::vector<uint8_t> bytes;
        std::vector<int> a, b;
    };
    // Values come out interleaved as a[0], b[0], a[1] and so on, so a field of five straddles
    // pairs. In the last case the first 65535 gives a[0] = 9 mod 9 = 0, b[0] = 8, a[1] = 8, b[1] =
    // 0, a[2] = 6, and the second field starts at b[2].
    const Case cases[] = {
        {5, 1, {0xF8}, {1}, {1}},  // 31 = 6 * 5 + 1
        {15, 1, {0xFF}, {0}, {0}}, // two 4-bit fields of 15
        {9, 5, {0xFF, 0xFF, 0xFF, 0xFF}, {0, 8, 6, 8, 0}, {8, 0, 0, 8, 6}}, // 65535 -> 9,8,8,0,6
    };
    for (const Case& c : cases) {
        MemoryBitSource in(c.bytes.data(), c.bytes.size());
        std::vector<int> a(c.pairs), b(c.pairs);
        ASSERT_TRUE(ReadPcmValues(in, a.data(), b.data(), c.pairs, c.q));
        EXPECT_EQ(a, c.a) << c.q;
        EXPECT_EQ(b, c.b) << c.q;
    }
}

TEST(SpatialHeader, EncoderHeadIsTheTwelveBitForm) {
    SideInfoBitWriter w;
    const SpatialHeader h = EncoderHeader();
    WriteFrameHead(w, &h);
    EXPECT_EQ(w.BitCount(), 12u);
    w.AlignWithZeros();
    // 0, 1, 1, 000, 000011
    EXPECT_EQ(w.Bytes()[0], 0x60);
    EXPECT_EQ(w.Bytes()[1], 0x30);
    MemoryBitSource in(w.Bytes().data(), w.Bytes().size());
    // WriteFrameHead puts a single 0 bit in front of the header. It has to be consumed first, as
    // ReadSpatialHeader starts behind it.
    ASSERT_EQ(in.Read(1), 0);
    SpatialHeader r;
    ASSERT_EQ(ReadSpatialHeader(in, 44100, r), HeaderStatus::Valid);
    EXPECT_TRUE(r.shortHeader);
    EXPECT_EQ(r.configType, 1);
    EXPECT_EQ(r.entryCount, 2);
    EXPECT_EQ(r.entries[1].id, 3);
    EXPECT_FALSE(r.entries[1].sizeFlag);
    EXPECT_FLOAT_EQ(r.downmixGain, 0.63f);
}

TEST(SpatialHeader, LongHeaderWithGainAndSizedEntriesRoundTrips) {
    SpatialHeader h;
    h.configType = 2;
    h.parametersPresent = true;
    h.gainIndexPresent = true;
    h.gainIndex = 100;
    h.extension = true;
    h.entryCount = 4;
    h.entries[1] = {2, true, true, 16};
    h.entries[2] = {9, false, true, 0};
    h.entries[3] = {1, false, true, 0};
    SideInfoBitWriter w;
    WriteFrameHead(w, &h);
    w.AlignWithZeros();
    MemoryBitSource in(w.Bytes().data(), w.Bytes().size());
    ASSERT_EQ(in.Read(1), 0);
    SpatialHeader r;
    ASSERT_EQ(ReadSpatialHeader(in, 48000, r), HeaderStatus::Valid);
    EXPECT_EQ(r.gainIndex, 100);
    // Above index 92 the exponent grows by 2 per index: 80 + 2 * (100 - 92) = 96.
    EXPECT_FLOAT_EQ(r.downmixGain, std::pow(2.0f, 96.0f / 6.0f));
    EXPECT_EQ(r.entryCount, 4);
    EXPECT_EQ(r.entries[1].sizeWidth, 16);
    EXPECT_TRUE(r.entries[1].sizeFlag);
    EXPECT_EQ(r.entries[2].id, 9);
    EXPECT_EQ(r.entries[3].id, 1);
}

TEST(SpatialHeader, InvalidForms) {
    struct Case {
        std::vector<std::pair<uint32_t, unsigned>> fields;
        uint32_t rate;
        HeaderStatus status;
    };
    // Each field is a value and its width. The zero words are filler, so that the entry count
    // decides the status and not a lack of data. The last case writes six bits, padded to eight,
    // which leaves two for the announced gain index.
    const Case cases[] = {
        {{{0, 1}, {3, 3}, {1, 1}, {0, 1}}, 44100, HeaderStatus::Invalid}, // type 3
        {{{0, 1}, {1, 3}, {0, 1}, {0, 1}}, 44100, HeaderStatus::Invalid}, // no parameters
        {{{1, 1}, {0, 1}}, 32000, HeaderStatus::Invalid},                 // rate
        // Extra-entry count 7 would announce nine entries.
        {{{1, 1}, {1, 1}, {7, 3}, {0, 32}, {0, 32}}, 44100, HeaderStatus::Invalid},
        {{{1, 1}, {1, 1}, {6, 3}, {0, 32}, {0, 32}}, 44100, HeaderStatus::Valid},
        {{{0, 1}, {2, 3}, {1, 1}, {1, 1}}, 44100, HeaderStatus::Truncated},
    };
    for (const Case& c : cases) {
        SideInfoBitWriter w;
        for (auto f : c.fields)
            w.Write(f.first, f.second);
        w.AlignWithZeros();
        MemoryBitSource in(w.Bytes().data(), w.Bytes().size());
        SpatialHeader r;
        EXPECT_EQ(ReadSpatialHeader(in, c.rate, r), c.status);
    }
}

TEST(SpatialHeader, GainTable) {
    // The table holds 0.63 itself: 2^(-4/6) = 0.62996 would miss the float tolerance.
    EXPECT_FLOAT_EQ(GainFromIndex(8), 0.63f);
    EXPECT_FLOAT_EQ(GainFromIndex(12), 1.0f);
    EXPECT_FLOAT_EQ(GainFromIndex(13), std::pow(2.0f, 1.0f / 6));
    EXPECT_FLOAT_EQ(GainFromIndex(92), std::pow(2.0f, 80.0f / 6));
    EXPECT_FLOAT_EQ(GainFromIndex(93), std::pow(2.0f, 82.0f / 6));
}

TEST(LevelCoding, DifferencesAndLsbsInvertEachOther) {
    const int levels[6] = {0, 7, 8, 9, 16, 3};
    int coarse[6];
    uint32_t field = 0;
    // Levels 7, 8 and 9 fall on coarse 3, 4 and 5, so the middle value 4 stands for level 8 alone
    // and needs no LSB. The other five bands take one each, hence five bits for six bands.
    const int bits = SplitLsbs(levels, coarse, field, 6);
    EXPECT_EQ(bits, 5);
    EXPECT_EQ(CountLsbBands(coarse, 6), 5);
    const int expectCoarse[6] = {0, 3, 4, 5, 8, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(coarse[i], expectCoarse[i]);
    int diff[6], back[6];
    FrequencyDifferences(kLevelStart, coarse, diff, 6);
    UndoFrequencyDifferences(kLevelStart, diff, back, 6);
    ApplyLsbs(back, field, bits, true, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back[i], levels[i]);
    const int earlier[6] = {4, 4, 2, 8, 0, 1};
    int t[6], u[6];
    TimeDifferences(earlier, coarse, t, 6);
    UndoTimeDifferences(earlier, t, u, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(u[i], coarse[i]);
    // The same differences also work the other way: from the later values they recover the earlier
    // ones.
    UndoBackwardTimeDifferences(coarse, t, u, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(u[i], earlier[i]);
    ApplyLsbs(u, 0, 0, false, 6); // without LSBs every value is doubled
    EXPECT_EQ(u[3], 16);
}
