#pragma once
#include <cstdint>

namespace mp3s {

// Coarse levels (0..8, centre 4) and level indices (0..16, centre 8), their
// frequency and time differences, and the least significant bits that turn
// one into the other.
constexpr int kCoarseCentre = 4;
constexpr int kLevelCentre = 8;
constexpr int kLevelStart = 4;     // frequency-difference start value of the levels
constexpr int kCoherenceStart = 7; // and of the coherence indices
// The levels span this many dB either side of the left channel's.
constexpr float kLevelRangeDb = 24.0f;

// Reader: v[0] = start + d[0], v[b] = v[b - 1] + d[b].
void UndoFrequencyDifferences(int start, const int* d, int* out, int n);
// Reader: out[b] = reference[b] + d[b].
void UndoTimeDifferences(const int* reference, const int* d, int* out, int n);
// Reader: out[b] = later[b] - d[b].
void UndoBackwardTimeDifferences(const int* later, const int* d, int* out, int n);

// Writer: the differences the reader's rebuilding inverts.
void FrequencyDifferences(int start, const int* v, int* out, int n);
void TimeDifferences(const int* earlier, const int* v, int* out, int n);

// Values whose coarse level differs from the centre 4: one LSB each.
int CountLsbBands(const int* coarse, int n);
// Coarse levels become level indices: each c becomes 2c, and when 2c is not 8
// and the set carries LSBs the next bit e of `field` (its `bitCount` bits,
// most significant first) gives 2c + e below 8 and 2c - e above it.
void ApplyLsbs(int* values, uint32_t field, int bitCount, bool withLsbs, int n);
// Writer: level indices become coarse levels; returns the LSB count and puts
// the LSBs in `field`, first band in the most significant bit.
int SplitLsbs(const int* levels, int* coarse, uint32_t& field, int n);

} // namespace mp3s
