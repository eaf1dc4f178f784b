/*
 * Turns band values into differences and back, and level indices into coarse levels plus LSBs and
 * back. Each function works on caller-supplied arrays of n values and keeps no state. Reader and
 * writer therefore agree only if both use the same start value or reference array.
 */
#include "mp3ssyntax/LevelCoding.h"

namespace mp3s {

void UndoFrequencyDifferences(int start, const int* d, int* out, int n) {
    int previous = start;
    for (int b = 0; b < n; ++b)
        previous = out[b] = previous + d[b];
}

void UndoTimeDifferences(const int* reference, const int* d, int* out, int n) {
    for (int b = 0; b < n; ++b)
        out[b] = reference[b] + d[b];
}

void UndoBackwardTimeDifferences(const int* later, const int* d, int* out, int n) {
    for (int b = 0; b < n; ++b)
        out[b] = later[b] - d[b];
}

void FrequencyDifferences(int start, const int* v, int* out, int n) {
    int previous = start;
    for (int b = 0; b < n; ++b) {
        // out must not be v, since v[b] is read again below as the next band's reference.
        out[b] = v[b] - previous;
        previous = v[b];
    }
}

void TimeDifferences(const int* earlier, const int* v, int* out, int n) {
    for (int b = 0; b < n; ++b)
        out[b] = v[b] - earlier[b];
}

int CountLsbBands(const int* coarse, int n) {
    int count = 0;
    for (int b = 0; b < n; ++b)
        count += coarse[b] != kCoarseCentre;
    return count;
}

void ApplyLsbs(int* values, uint32_t field, int bitCount, bool withLsbs, int n) {
    int next = bitCount;
    for (int b = 0; b < n; ++b) {
        const int doubled = 2 * values[b];
        values[b] = doubled;
        // Once the field's bits run out, the remaining bands keep their doubled value.
        if (!withLsbs || doubled == kLevelCentre || next <= 0)
            continue;
        const int e = static_cast<int>((field >> --next) & 1u);
        values[b] = doubled < kLevelCentre ? doubled + e : doubled - e;
    }
}

int SplitLsbs(const int* levels, int* coarse, uint32_t& field, int n) {
    int bits = 0;
    field = 0;
    for (int b = 0; b < n; ++b) {
        const int v = levels[b];
        if (v == kLevelCentre) {
            coarse[b] = kCoarseCentre;
            continue;
        }
        const int e = v & 1;
        // Odd levels round away from the centre, so only level 8 gives coarse 4 and the coarse
        // value alone tells the reader whether a bit follows. Level 5 gives 2 with e = 1, rebuilt
        // as 4 + 1; level 11 gives 6 with e = 1, rebuilt as 12 - 1.
        coarse[b] = v < kLevelCentre ? v >> 1 : (v + e) >> 1;
        field = field << 1 | static_cast<uint32_t>(e);
        ++bits;
    }
    return bits;
}

} // namespace mp3s
