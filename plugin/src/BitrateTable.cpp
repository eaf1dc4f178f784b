/*
 * Holds the CBR bitrate tables and fits a bitrate or a sample rate to them. The channel count
 * picks the table; FitSampleRate then starts from the bitrate and settles the rate, while
 * FitBitrate starts from the rate and settles the bitrate. The tables are constant, so the
 * functions share no changing state.
 */
#include "BitrateTable.h"

#include <cstdlib>

namespace pylo {

// The order of the rows matters: FindBitrateRow compares neighbours, and NearestRow gives a tie to
// the later row, which is the higher bitrate only while rows ascend. The zero row must stay last,
// since the walks have no other bound.
const BitrateRow kMonoBitrateTable[] = {
    {8000, 8000, {8000, 11025, 0}, 0},         {16000, 11025, {11025, 12000, 16000}, 0},
    {18000, 12000, {11025, 12000, 16000}, 0},  {20000, 12000, {11025, 12000, 16000}, 0},
    {24000, 16000, {16000, 22050, 24000}, 0},  {32000, 22050, {16000, 22050, 24000}, 0},
    {40000, 22050, {22050, 24000, 32000}, 0},  {48000, 24000, {22050, 24000, 32000}, 0},
    {56000, 32000, {32000, 44100, 48000}, 0},  {64000, 44100, {32000, 44100, 48000}, 0},
    {80000, 44100, {32000, 44100, 48000}, 0},  {96000, 44100, {32000, 44100, 48000}, 0},
    {112000, 44100, {32000, 44100, 48000}, 0}, {128000, 44100, {32000, 44100, 48000}, 0},
    {160000, 44100, {32000, 44100, 48000}, 0}, {192000, 44100, {32000, 44100, 48000}, 0},
    {224000, 44100, {32000, 44100, 48000}, 0}, {256000, 44100, {32000, 44100, 48000}, 0},
    {320000, 44100, {32000, 44100, 48000}, 0}, {0, 0, {0, 0, 0}, 0},
};

const BitrateRow kStereoBitrateTable[] = {
    {16000, 8000, {8000, 11025, 12000}, 0},
    {18000, 8000, {8000, 11025, 12000}, 0},
    {20000, 11025, {8000, 11025, 12000}, 0},
    {24000, 11025, {11025, 12000, 16000}, 0},
    {32000, 16000, {11025, 12000, 16000}, 0},
    {40000, 16000, {16000, 22050, 24000}, 0},
    {48000, 22050, {16000, 22050, 24000}, 0},
    {56000, 22050, {22050, 24000, 0}, 0},
    {64000, 24000, {22050, 24000, 0}, 0},
    {80000, 24000, {22050, 24000, 32000}, 0},
    {96000, 32000, {32000, 44100, 0}, 0},
    {112000, 44100, {32000, 44100, 48000}, 0},
    {128000, 44100, {32000, 44100, 48000}, 0},
    {160000, 44100, {32000, 44100, 48000}, 0},
    {192000, 44100, {32000, 44100, 48000}, 0},
    {224000, 44100, {32000, 44100, 48000}, 0},
    {256000, 44100, {32000, 44100, 48000}, 0},
    {320000, 44100, {32000, 44100, 48000}, 1},
    {0, 0, {0, 0, 0}, 0},
};

const BitrateRow kSurroundBitrateTable[] = {
    {128000, 44100, {44100, 48000, 0}, 0},
    {160000, 44100, {44100, 48000, 0}, 0},
    {192000, 44100, {44100, 48000, 0}, 1},
    {224000, 44100, {44100, 48000, 0}, 1},
    {256000, 44100, {44100, 48000, 0}, 1},
    {320000, 44100, {44100, 48000, 0}, 1},
    {0, 0, {0, 0, 0}, 0},
};

namespace {

bool IsEndRow(const BitrateRow& row) {
    return row.bitrate == 0 && row.preferredRate == 0 && row.allowedRates[0] == 0 &&
           row.allowedRates[1] == 0 && row.allowedRates[2] == 0 && row.flag == 0;
}

// Widened to 64 bits before subtracting, so operands of opposite sign cannot overflow.
int64_t Distance(int32_t a, int32_t b) {
    return std::llabs(static_cast<int64_t>(a) - static_cast<int64_t>(b));
}

// Index of the row with the smallest key distance among those the filter
// accepts; on equal distance the later row wins. -1 when none is accepted.
template <typename Accept, typename Key>
int NearestRow(const BitrateRow* table, int32_t target, Accept accept, Key key) {
    int best = -1;
    int64_t bestDistance = 0;
    for (int i = 0; !IsEndRow(table[i]); ++i) {
        if (!accept(table[i]))
            continue;
        const int64_t d = Distance(key(table[i]), target);
        // The <= lets a later row replace an equally distant one.
        if (best < 0 || d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

const BitrateRow* BitrateTableFor(int32_t channels) {
    if (channels == 1)
        return kMonoBitrateTable;
    if (channels == 2)
        return kStereoBitrateTable;
    return kSurroundBitrateTable;
}

bool RateAllowed(const BitrateRow& row, int32_t rate) {
    for (int32_t allowed : row.allowedRates) {
        if (allowed != 0 && allowed == rate)
            return true;
    }
    return false;
}

const BitrateRow& FindBitrateRow(int32_t bitrate, int32_t channels) {
    const BitrateRow* table = BitrateTableFor(channels);
    int i = 0;
    // Looking one row ahead stops i on the last real row. Stereo 100000 stops at the 96000 row, as
    // 112000 is above it. A bitrate below the first row matches no pair and also ends on the last
    // row, so stereo 8000 gives the 320000 row.
    for (; !IsEndRow(table[i + 1]); ++i) {
        if (table[i].bitrate <= bitrate && table[i + 1].bitrate > bitrate)
            return table[i];
    }
    return table[i];
}

bool FitSampleRate(int32_t bitrate, int32_t channels, int32_t wantedRate, int32_t& rateOut,
                   int32_t& bitrateOut) {
    rateOut = 0;
    const BitrateRow& row = FindBitrateRow(bitrate, channels);
    rateOut = RateAllowed(row, wantedRate) ? wantedRate : row.preferredRate;
    bitrateOut = row.bitrate;
    // Only a bitrate below the whole table gets here, because FindBitrateRow then returned the
    // last row. Both outputs already hold that row's values.
    if (bitrate < row.bitrate)
        return false;
    // A wanted rate above 48000 is in no row and has just become the preferred rate; this raises
    // it again where the row allows 48000. Stereo 128000 with 96000 wanted goes from 44100 to
    // 48000.
    if (RateAllowed(row, 48000) && wantedRate >= 48000)
        rateOut = 48000;
    return true;
}

bool FitBitrate(int32_t& bitrate, int32_t sampleRate, int32_t channels) {
    const BitrateRow* table = BitrateTableFor(channels);
    if (bitrate == 0)
        bitrate = 320000;
    const auto byBitrate = [](const BitrateRow& row) { return row.bitrate; };
    // Stereo 104000 at 44100 lies 8000 from both 96000 and 112000, and the tie gives 112000.
    int best = NearestRow(
        table, bitrate, [&](const BitrateRow& row) { return RateAllowed(row, sampleRate); },
        byBitrate);
    // The wanted bitrate plays no part in this fallback. Stereo at 96000 Hz is nearest to the
    // preferred rate 44100, which the rows from 112000 up share, so the last of them, 320000,
    // wins.
    if (best < 0) {
        best = NearestRow(
            table, sampleRate, [](const BitrateRow&) { return true; },
            [](const BitrateRow& row) { return row.preferredRate; });
    }
    if (best < 0)
        return false;
    bitrate = table[best].bitrate;
    return true;
}

} // namespace pylo
