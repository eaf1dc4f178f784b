/*
 * Lays out the patches that copy low source bands to the range from the crossover up to the top
 * master band. Each pass places one patch at sb, aiming first at a goal band near 16 kHz and then
 * at the top.
 */
#include "sbr/SbrPatches.h"

#include <cstdlib>

namespace mp3info {
namespace {

// Clears the lowest bit, so 7 becomes 6 and -3 becomes -4.
int32_t FloorEven(int32_t v) {
    return v & ~1;
}

// First master entry not below g (the last one when none is).
int32_t FirstEntryNotBelow(const SbrBandTables& t, int32_t g) {
    for (int32_t i = 0; i <= t.numMaster; ++i) {
        if (t.master[i] >= g)
            return t.master[i];
    }
    return t.master[t.numMaster];
}

// Largest master entry not above v (the first one when none is).
int32_t LargestEntryNotAbove(const SbrBandTables& t, int32_t v) {
    int32_t best = t.master[0];
    for (int32_t i = 0; i <= t.numMaster; ++i) {
        if (t.master[i] <= v)
            best = t.master[i];
    }
    return best;
}

int32_t LevelRow(double crossoverHz) {
    static constexpr double kThresholds[9] = {0, 5000, 6000, 6500, 7000, 7500, 8000, 9000, 10000};
    int32_t row = 0;
    for (int32_t i = 0; i < 9; ++i) {
        if (kThresholds[i] <= crossoverHz)
            row = i;
    }
    return row;
}

} // namespace

int SbrSetupPatches(const SbrBandTables& t, int32_t outputRate, const SbrConfig& config,
                    int32_t extraField, SbrPatches& patches) {
    patches = SbrPatches{};
    if (t.numMaster <= 0 || outputRate <= 0)
        return 1;
    const int32_t lsb = config.lowestSourceBand;
    const int32_t gap = config.patchGap;
    const int32_t k2 = t.master[t.numMaster];
    if (t.master[0] - lsb < 4)
        return 1;
    int32_t s0 = t.master[0];
    int32_t d = t.kx - s0;
    if (extraField == 1) {
        s0 = t.kx;
        d = 0;
    }
    // At 48000 Hz this is 42.67 + 0.5, cut to band 43, then moved to a master border.
    int32_t g = static_cast<int32_t>(2.0 * 64.0 * 16000.0 / outputRate + 0.5);
    g = FirstEntryNotBelow(t, g);
    if (std::abs(g - k2) < 4)
        g = k2;

    if (s0 + d < k2) {
        int32_t sb = s0 + d;
        int32_t sourceLimit = lsb + d;
        // Each recording pass moves sb up; a few passes that record nothing
        // (while g or the source limit settle) are allowed, never an endless run.
        constexpr int kMaxPasses = 4 * SbrPatches::kMaxPatches;
        int passes = 0;
        while (true) {
            if (++passes > kMaxPasses)
                return 1;
            const int32_t start = sb + gap;
            int32_t w = g - start;
            // Too few source bands reach the goal, so the patch ends at a master border they can
            // fill.
            if (w >= s0 - sourceLimit)
                w = LargestEntryNotAbove(t, s0 + FloorEven(start - sourceLimit)) - start;
            // The shift is even and rounded so that the source ends at or below s0: s0 = 10, start
            // = 12 and w = 5 give shift 8 and source bands 4 to 8.
            const int32_t shift = FloorEven(start - s0 + w + 1);
            if (w > 0) {
                SbrPatches::Patch& p = patches.patch[patches.count++];
                p.sourceStart = start - shift;
                p.sourceEnd = start - shift + w;
                p.targetStart = start;
                p.width = w;
                sb = start + w;
            }
            if (std::abs(sb - g) < 3)
                g = k2;
            // Only the first pass offsets the source by d.
            sourceLimit = lsb;
            if (sb >= k2)
                break;
            if (patches.count == SbrPatches::kMaxPatches)
                return 1;
        }
    }
    if (patches.count == 0)
        return 1;
    // A last patch under three bands is dropped unless it is the only one.
    if (patches.count > 1 && patches.patch[patches.count - 1].width < 3)
        --patches.count;
    // s0 + d equals kx in both cases; kx = 20 at 48000 Hz is 7500 Hz, row 5.
    patches.levelRow = LevelRow(static_cast<double>(s0 + d) * outputRate / 128.0);
    return 0;
}

} // namespace mp3info
