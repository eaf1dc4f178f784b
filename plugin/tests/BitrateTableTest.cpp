/*
 * Checks the bitrate tables, the searches over them and the VBR quality rows against literal
 * expected values. The first tests fix the shape of the tables: bitrates ascend, a zero row closes
 * each table, and the channel count picks the table. The later ones run the row search and the two
 * fitting functions, including inputs that match no row. The tests share no state, so each can run
 * alone.
 */
#include "BitrateTable.h"
#include "VbrQuality.h"

#include <gtest/gtest.h>

#include <string>

namespace pylo {
namespace {

// Counts up to the first zero bitrate, so a table without its closing row would be read past its
// end.
int RowCount(const BitrateRow* table) {
    int n = 0;
    while (table[n].bitrate != 0)
        ++n;
    return n;
}

TEST(BitrateTable, TablesAscendAndEndWithZeroRow) {
    struct Case {
        const BitrateRow* table;
        int rows;
    };
    for (const Case& c : {Case{kMonoBitrateTable, 19}, Case{kStereoBitrateTable, 18},
                          Case{kSurroundBitrateTable, 6}}) {
        ASSERT_EQ(RowCount(c.table), c.rows);
        for (int i = 1; i < c.rows; ++i)
            EXPECT_LT(c.table[i - 1].bitrate, c.table[i].bitrate);
        // The fields are joined with a bitwise OR, which is zero only if each of them is zero, so
        // one check covers the rest of the closing row.
        const BitrateRow& end = c.table[c.rows];
        EXPECT_EQ(end.preferredRate | end.allowedRates[0] | end.allowedRates[1] |
                      end.allowedRates[2] | end.flag,
                  0);
    }
}

TEST(BitrateTable, TableForChannelCount) {
    EXPECT_EQ(BitrateTableFor(1), kMonoBitrateTable);
    EXPECT_EQ(BitrateTableFor(2), kStereoBitrateTable);
    // Counts without a table of their own, even 0 and -1, get the surround table instead of a null
    // pointer.
    for (int channels : {0, 3, 6, 8, -1})
        EXPECT_EQ(BitrateTableFor(channels), kSurroundBitrateTable) << channels;
}

TEST(BitrateTable, RateZeroIsNeverAllowed) {
    // The 56000 stereo row has an empty third slot.
    const BitrateRow& row = FindBitrateRow(56000, 2);
    // The search falls back to another row on a miss, so the row is confirmed before its rates are
    // tested.
    ASSERT_EQ(row.bitrate, 56000);
    EXPECT_FALSE(RateAllowed(row, 0));
    EXPECT_TRUE(RateAllowed(row, 24000));
    EXPECT_FALSE(RateAllowed(row, 32000));
}

// Between two rows the lower one wins, so 100000 yields 96000. A bitrate below the first row
// yields the last row, not the first.
TEST(BitrateTable, FindRowBetweenBelowAndAbove) {
    EXPECT_EQ(FindBitrateRow(100000, 2).bitrate, 96000);
    EXPECT_EQ(FindBitrateRow(96000, 2).bitrate, 96000);
    EXPECT_EQ(FindBitrateRow(8000, 2).bitrate, 320000);   // below the table
    EXPECT_EQ(FindBitrateRow(320000, 2).bitrate, 320000); // the last row itself
    EXPECT_EQ(FindBitrateRow(400000, 6).bitrate, 320000);
    EXPECT_EQ(FindBitrateRow(8000, 1).bitrate, 8000);
}

// A bitrate below the table makes the result false, yet both outputs are filled from the last row:
// 8000 in stereo gives 44100 and 320000. Above the table, 400000 also lands on the last row but
// counts as a success.
TEST(BitrateTable, FitSampleRateCases) {
    struct Case {
        int32_t bitrate, channels, wanted;
        int32_t rate, tableBitrate;
        bool result;
    };
    const Case cases[] = {
        {128000, 2, 22050, 44100, 128000, true}, {64000, 2, 44100, 24000, 64000, true},
        {192000, 6, 96000, 48000, 192000, true}, {100000, 2, 44100, 44100, 96000, true},
        {400000, 2, 44100, 44100, 320000, true}, {8000, 2, 8000, 44100, 320000, false},
        {8000, 1, 8000, 8000, 8000, true},       {56000, 1, 44100, 44100, 56000, true},
        {48000, 1, 44100, 24000, 48000, true},   {128000, 2, 96000, 48000, 128000, true},
        {96000, 2, 96000, 32000, 96000, true}, // the row does not allow 48000
    };
    for (const Case& c : cases) {
        // Neither output can properly be -1, so one left unwritten is noticed, also when the
        // result is false.
        int32_t rate = -1, bitrate = -1;
        EXPECT_EQ(FitSampleRate(c.bitrate, c.channels, c.wanted, rate, bitrate), c.result)
            << c.bitrate << " " << c.channels << " " << c.wanted;
        EXPECT_EQ(rate, c.rate) << c.bitrate << " " << c.channels << " " << c.wanted;
        EXPECT_EQ(bitrate, c.tableBitrate) << c.bitrate << " " << c.channels << " " << c.wanted;
    }
}

// Here the sample rate is fixed and the bitrate moves: 320000 at 22050 Hz in stereo drops to
// 80000. Zero and negative bitrates are accepted as well, and the call still returns true.
TEST(BitrateTable, FitBitrateCases) {
    struct Case {
        int32_t bitrate, rate, channels, fitted;
    };
    const Case cases[] = {
        {320000, 22050, 2, 80000},  {0, 8000, 2, 20000},
        {104000, 32000, 2, 112000}, // tie between 96000 and 112000: the later row
        {128000, 96000, 2, 320000}, // no row allows 96000: nearest preferred rate, last row
        {128000, 32000, 6, 320000}, {-5, 32000, 6, 320000},
        {8000, 11025, 1, 8000},     {1000000, 44100, 1, 320000},
    };
    for (const Case& c : cases) {
        int32_t bitrate = c.bitrate;
        EXPECT_TRUE(FitBitrate(bitrate, c.rate, c.channels));
        EXPECT_EQ(bitrate, c.fitted) << c.bitrate << " " << c.rate << " " << c.channels;
    }
}

TEST(VbrQuality, RowsAndEncoderQuality) {
    struct Case {
        int32_t index, channels;
        int32_t encoderQuality, equivalent, nominal;
        bool named;
    };
    // The last three cases use indices without a row. They get encoder quality 1, an equivalent of
    // 0 and an empty name, but the nominal bitrate of index 0 for the same channel count, such as
    // 94000 for stereo.
    const Case cases[] = {
        {0, 1, 5, 96, 76000, true},   {0, 2, 5, 96, 94000, true},   {0, 6, 4, 96, 140000, true},
        {1, 6, 4, 128, 140000, true}, {2, 2, 3, 160, 123000, true}, {3, 6, 2, 192, 200000, true},
        {4, 1, 1, 224, 120000, true}, {4, 2, 1, 224, 185000, true}, {4, 6, 1, 224, 235000, true},
        {9, 1, 1, 0, 76000, false},   {-1, 2, 1, 0, 94000, false},  {7, 6, 1, 0, 140000, false},
    };
    for (const Case& c : cases) {
        const VbrQualityRow& row = VbrQualityRowFor(c.index);
        EXPECT_EQ(EncoderQualityFor(c.index, c.channels), c.encoderQuality) << c.index;
        EXPECT_EQ(row.equivalentKbps, c.equivalent) << c.index;
        EXPECT_EQ(NominalVbrBitrate(c.index, c.channels), c.nominal) << c.index;
        EXPECT_EQ(std::string(row.name).empty(), !c.named) << c.index;
    }
    EXPECT_STREQ(VbrQualityRowFor(2).name,
                 "$$$/pylo/PyloMp3PrivateSettings/FormatMp3VBRMediumQuality=Medium Quality");
}

} // namespace
} // namespace pylo
