/*
 * Turns the frequency fields of an SBR header into band tables. The start and stop bands give a
 * range, a master table divides it evenly or logarithmically, the high table is a slice of the
 * master, the low table thins out the high one, and the noise and limiter tables pick edges from
 * the low one. The master table carries over between calls when the header does not flag a change,
 * so successive headers must be given the same SbrBandTables. A table of n bands holds n + 1
 * edges.
 */
#include "sbr/SbrBandTables.h"

#include <algorithm>
#include <cmath>

namespace mp3info {
namespace {

constexpr int32_t kStartOffsets[16] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 16, 20, 24, 28, 33};

int32_t RoundedBand(double hz, int32_t outputRate) {
    return static_cast<int32_t>(64.0 * hz / outputRate + 0.5);
}

// Band edges a..b in n bands spaced evenly on a log scale, as sorted widths.
void LogWidths(int32_t a, int32_t b, int32_t n, int32_t* widths) {
    const float ratio = static_cast<float>(b) / static_cast<float>(a);
    const float step = 1.0f / static_cast<float>(n);
    int32_t previous = a;
    for (int32_t i = 1; i <= n; ++i) {
        const double edge = a * std::pow(static_cast<double>(ratio), static_cast<double>(step * i));
        // Edges are rounded, not widths, so the widths still add up to b - a. From 10 to 20 in 4
        // bands the edges are 12, 14, 17 and 20, and the widths 2, 2, 3 and 3.
        const int32_t rounded = static_cast<int32_t>(edge + 0.5);
        widths[i - 1] = rounded - previous;
        previous = rounded;
    }
    // Rounding can put a wider band before a narrower one. LogMaster also relies on the order to
    // find the narrowest width first and the widest last.
    std::sort(widths, widths + n);
}

// Rounds half the count and doubles it, so the result is even: 12 bands per octave over a ratio of
// 1.5 give 3.51, rounded to 4, hence 8 bands. A warp above 1 yields fewer, wider bands.
int32_t LogBandCount(int32_t bandsPerOctave, double ratio, double warp) {
    return 2 * static_cast<int32_t>(
                   bandsPerOctave * std::log(ratio) / (2.0 * std::log(2.0) * warp) + 0.5);
}

bool LinearMaster(const SbrHeader& h, SbrBandTables& t) {
    const int32_t span = t.k2 - t.k0;
    const int32_t dk = h.alterScale ? 2 : 1;
    const int32_t n = h.alterScale ? 2 * static_cast<int32_t>(span / 4.0 + 0.5) : 2 * (span / 2);
    // A span of 1 gives n = 0 and fails here, before the fixed-size array is filled.
    if (n <= 0 || n > SbrBandTables::kMaxMasterBands)
        return false;
    int32_t widths[SbrBandTables::kMaxMasterBands];
    std::fill(widths, widths + n, dk);
    // With alterScale a span of 19 gives 10 bands of width 2, one too many, so the first band
    // shrinks to 1. Without it 18 bands of width 1 fall one short, and the last grows to 2.
    int32_t diff = span - n * dk;
    // Correct one band at a time until the table ends at k2.
    const int32_t step = diff < 0 ? 1 : -1;
    int32_t k = diff < 0 ? 0 : n - 1;
    while (diff != 0 && k >= 0 && k < n) {
        widths[k] -= step;
        k += step;
        diff += step;
    }
    t.numMaster = n;
    t.master[0] = t.k0;
    for (int32_t i = 1; i <= n; ++i)
        t.master[i] = t.master[i - 1] + widths[i - 1];
    return true;
}

bool LogMaster(const SbrHeader& h, SbrBandTables& t) {
    // Entry 0 is a placeholder: BuildInto sends scale 0 to LinearMaster, and zero bands per octave
    // would fail the count check below.
    static constexpr int32_t kBandsPerOctave[4] = {0, 12, 10, 8};
    const int32_t bands = kBandsPerOctave[h.frequencyScale & 3];
    const bool twoRegions = static_cast<double>(t.k2) / t.k0 > 2.2449;
    // A wide range is split after its first octave, so that alterScale can widen the bands of the
    // upper part alone.
    const int32_t k1 = twoRegions ? 2 * t.k0 : t.k2;
    const int32_t n0 = LogBandCount(bands, static_cast<double>(k1) / t.k0, 1.0);
    const int32_t n1 =
        twoRegions ? LogBandCount(bands, static_cast<double>(t.k2) / k1, h.alterScale ? 1.3 : 1.0)
                   : 0;
    if (n0 <= 0 || n0 + n1 > SbrBandTables::kMaxMasterBands || (twoRegions && n1 <= 0))
        return false;
    int32_t widths[SbrBandTables::kMaxMasterBands];
    LogWidths(t.k0, k1, n0, widths);
    if (twoRegions) {
        int32_t* second = widths + n0;
        LogWidths(k1, t.k2, n1, second);
        if (second[0] < widths[n0 - 1]) {
            // Bands should not get narrower across the seam. Width moves from the last band to the
            // first, which keeps the sum, and at most half their difference, so the two do not
            // swap order: with 3 before the seam, 2 and 6 become 3 and 5.
            const int32_t change =
                std::min(widths[n0 - 1] - second[0], (second[n1 - 1] - second[0]) / 2);
            second[0] += change;
            second[n1 - 1] -= change;
            std::sort(second, second + n1);
        }
    }
    t.numMaster = n0 + n1;
    t.master[0] = t.k0;
    for (int32_t i = 1; i <= t.numMaster; ++i)
        t.master[i] = t.master[i - 1] + widths[i - 1];
    return true;
}

// Entries table[i_k] with i_0 = 0 and i_k = i_(k-1) + (n - i_(k-1)) / (count + 1 - k).
void SpreadBands(const int32_t* low, int32_t numLow, int32_t count, int32_t* out) {
    int32_t index = 0;
    out[0] = low[0];
    for (int32_t k = 1; k <= count; ++k) {
        // The divisor reaches 1 in the last round, so the last edge is low[numLow]. Eight low
        // bands in three groups give indices 0, 2, 5 and 8; with more groups than bands some edges
        // repeat.
        index += (numLow - index) / (count + 1 - k);
        out[k] = low[std::min(index, numLow)];
    }
}

double Octaves(int32_t kx, int32_t k2) {
    return std::log(static_cast<double>(k2) / kx) / std::log(2.0);
}

} // namespace

int32_t SbrStartBand(int32_t startField, int32_t outputRate) {
    const double hz = outputRate < 32000 ? 6000.0 : outputRate < 64000 ? 8000.0 : 10000.0;
    // At 44,100 Hz the base is band 12, so field 5 starts at band 17.
    return RoundedBand(hz, outputRate) + kStartOffsets[startField & 15];
}

int32_t SbrStopBand(int32_t stopField, int32_t k0, int32_t outputRate) {
    int32_t k2;
    if (stopField == 14) {
        k2 = 2 * k0;
    } else if (stopField == 15) {
        k2 = 3 * k0;
    } else {
        const double hz = outputRate < 32000 ? 12000.0 : outputRate < 64000 ? 16000.0 : 20000.0;
        const int32_t stopMin = RoundedBand(hz, outputRate);
        int32_t v[14];
        for (int i = 0; i < 14; ++i)
            v[i] = static_cast<int32_t>(stopMin * std::pow(64.0 / stopMin, i / 13.0) + 0.5);
        int32_t diffs[13];
        for (int i = 0; i < 13; ++i)
            diffs[i] = v[i + 1] - v[i];
        // Sorted so that small fields add the narrowest steps first. At 44,100 Hz the minimum is
        // 23; field 1 gives 25, and field 13 adds up the 13 steps to reach 64.
        std::sort(diffs, diffs + 13);
        k2 = stopMin;
        for (int i = 0; i < std::min<int32_t>(stopField, 13); ++i)
            k2 += diffs[i];
    }
    return std::min<int32_t>(k2, 64);
}

int32_t SbrNoiseBandCount(int32_t noiseBandsField, int32_t kx, int32_t k2) {
    const int32_t nq = static_cast<int32_t>(noiseBandsField * Octaves(kx, k2) + 0.5);
    return (nq == 0 || noiseBandsField == 0) ? 1 : nq;
}

int32_t SbrLimiterBandCount(int32_t limiterBandsField, int32_t kx, int32_t k2) {
    static constexpr double kBandsPerOctave[4] = {1.0, 1.2, 2.0, 3.0};
    const int32_t l =
        static_cast<int32_t>(kBandsPerOctave[limiterBandsField & 3] * Octaves(kx, k2) + 0.5);
    return l < 2 ? 1 : std::min<int32_t>(l, 12);
}

namespace {

int BuildInto(const SbrHeader& h, int32_t outputRate, SbrBandTables& t) {
    const int32_t k0 = SbrStartBand(h.startFrequency, outputRate);
    const int32_t k2 = SbrStopBand(h.stopFrequency, k0, outputRate);
    if (k2 - k0 > 48 || k2 - k0 < 1)
        return 1;
    if (h.masterChanged) {
        t.k0 = k0;
        t.k2 = k2;
        const bool built = h.frequencyScale == 0 ? LinearMaster(h, t) : LogMaster(h, t);
        if (!built || t.numMaster <= 0)
            return 1;
    }
    const int32_t n = t.numMaster;
    // Also catches a header without the master flag that arrives before a master table was built.
    // A crossover below n leaves at least one high band.
    if (n <= 0 || h.crossoverBand >= n || t.master[n] > 64)
        return 1;

    t.numHigh = n - h.crossoverBand;
    std::copy(t.master + h.crossoverBand, t.master + n + 1, t.high);
    const bool odd = (t.numHigh & 1) != 0;
    t.numLow = odd ? (t.numHigh + 1) / 2 : t.numHigh / 2;
    if (t.numLow < 1 || t.numLow > SbrBandTables::kMaxLowBands)
        return 1;
    t.low[0] = t.high[0];
    // Both cases end on the last high edge. Five high bands take edges 0, 1, 3 and 5, leaving the
    // first band unpaired; four take 0, 2 and 4.
    for (int32_t i = 1; i <= t.numLow; ++i)
        t.low[i] = t.high[odd ? 2 * i - 1 : 2 * i];

    t.kx = t.low[0];
    const int32_t k2Low = t.low[t.numLow];
    t.m = k2Low - t.kx;
    if (t.kx > 32 || t.kx >= k2Low)
        return 1;

    t.numNoise = SbrNoiseBandCount(h.noiseBands, t.kx, k2Low);
    // Must come before SpreadBands, which would write past the noise table.
    if (t.numNoise > SbrBandTables::kMaxNoiseBands)
        return 1;
    SpreadBands(t.low, t.numLow, t.numNoise, t.noise);

    t.numLimiter = SbrLimiterBandCount(h.limiterBands, t.kx, k2Low);
    SpreadBands(t.low, t.numLow, t.numLimiter, t.limiter);
    // Limiter edges are relative to kx, while the other tables hold absolute band numbers.
    for (int32_t i = 0; i <= t.numLimiter; ++i)
        t.limiter[i] -= t.kx;
    return 0;
}

} // namespace

int SbrBuildTables(const SbrHeader& header, int32_t outputRate, SbrBandTables& tables) {
    if (outputRate <= 0)
        return 1;
    // Built on a copy so that a failure leaves the previous tables intact.
    SbrBandTables next = tables;
    if (BuildInto(header, outputRate, next) != 0)
        return 1;
    tables = next;
    return 0;
}

} // namespace mp3info
