#pragma once
#include <cstdint>

namespace pylo {

// One CBR bitrate with the sample rates it may be written at. Slots of 0 in
// allowedRates are empty. The flag word is stored but read by nothing.
struct BitrateRow {
    int32_t bitrate;
    int32_t preferredRate;
    int32_t allowedRates[3];
    int32_t flag;
};

// Rows in ascending bitrate, ended by a row of zeros.
extern const BitrateRow kMonoBitrateTable[];
extern const BitrateRow kStereoBitrateTable[];
extern const BitrateRow kSurroundBitrateTable[];

// 1: mono, 2: stereo, every other count: the 5.1 table.
const BitrateRow* BitrateTableFor(int32_t channels);

// True when a non-empty allowed slot of the row equals the rate.
bool RateAllowed(const BitrateRow& row, int32_t rate);

// The row whose bitrate is at most the given one while the next row's is
// above it; the last row when none is.
const BitrateRow& FindBitrateRow(int32_t bitrate, int32_t channels);

// Fits a wanted sample rate to the row of the bitrate. rateOut and bitrateOut
// are always set; false only when the bitrate lies below the whole table.
bool FitSampleRate(int32_t bitrate, int32_t channels, int32_t wantedRate, int32_t& rateOut,
                   int32_t& bitrateOut);

// Moves the bitrate to the nearest table bitrate allowed at the sample rate
// (0 counts as 320000); when no row allows the rate, to the row whose
// preferred rate is nearest. Ties go to the higher bitrate.
bool FitBitrate(int32_t& bitrate, int32_t sampleRate, int32_t channels);

} // namespace pylo
