/*
 * Turns the two coded channels of a granule back into left and right, in place. Without intensity
 * stereo, the first count lines get at most a mid/side rotation. With it, the lines are cut into
 * bands, one pass finds where the right channel's content ends, and a second pass fills the bands
 * above from the left channel. The second pass writes to the right channel, so the search must be
 * finished first.
 */
#include "Stereo.h"

#include <algorithm>
#include <cmath>

namespace pylo::mp3core {
namespace {

constexpr float kInvSqrt2 = 0.70710678118654752f;

// One contiguous run of coded lines: a long band, or one window of a short band. Long and short
// bands are numbered separately in sfb, and window stays 0 for long ones.
struct Band {
    unsigned start;
    unsigned width;
    bool isShort;
    unsigned sfb;
    unsigned window;
};

// Left and right gains by intensity position. For MPEG-1, position 3 gives k = tan(pi/4) = 1 and
// so 0.5 on both sides.
struct IntensityRatios {
    float mpeg1Left[7], mpeg1Right[7];
    float mpeg2[2][32]; // io^k for both intensity scales
    IntensityRatios() {
        const double pi = 3.14159265358979323846;
        for (int p = 0; p < 7; ++p) {
            // tan(pi/2) has no finite value, so the limit of the formula is entered directly: all
            // left, no right.
            if (p == 6) {
                mpeg1Left[p] = 1.0f, mpeg1Right[p] = 0.0f;
                continue;
            }
            const double k = std::tan(p * pi / 12.0);
            mpeg1Left[p] = static_cast<float>(k / (1.0 + k));
            mpeg1Right[p] = static_cast<float>(1.0 / (1.0 + k));
        }
        for (int s = 0; s < 2; ++s)
            for (int k = 0; k < 32; ++k)
                mpeg2[s][k] =
                    static_cast<float>(std::pow(s ? std::sqrt(0.5) : std::pow(2.0, -0.25), k));
    }
};

const IntensityRatios& Ratios() {
    static const IntensityRatios ratios;
    return ratios;
}

bool AnyNonZero(const float* q, unsigned start, unsigned width) {
    for (unsigned i = 0; i < width; ++i)
        if (q[start + i])
            return true;
    return false;
}

void MidSide(float* l, float* r, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        const float m = l[i], s = r[i];
        l[i] = (m + s) * kInvSqrt2;
        r[i] = (m - s) * kInvSqrt2;
    }
}

// Applies intensity stereo to one band; false when the band's position is
// not legal (the band is then treated as an ordinary stereo band).
bool Intensity(const FrameHeader& h, const Scalefactors& sf, const Band& b, float* l, float* r) {
    unsigned pos, limit;
    if (b.isShort) {
        // The top band carries no scalefactor of its own and borrows the position below it: short
        // band 12 reads entry 11, long band 21 reads entry 20.
        const unsigned sfb = std::min(b.sfb, 11u);
        pos = sf.shortBands[sfb][b.window];
        limit = sf.isLimitShort[sfb];
    } else {
        const unsigned sfb = std::min(b.sfb, 20u);
        pos = sf.longBands[sfb];
        limit = sf.isLimitLong[sfb];
    }
    const IntensityRatios& t = Ratios();
    if (h.version == MpegVersion::Mpeg1) {
        if (pos >= 7)
            return false;
        const float kl = t.mpeg1Left[pos], kr = t.mpeg1Right[pos];
        for (unsigned i = b.start; i < b.start + b.width; ++i) {
            const float x = l[i];
            l[i] = x * kl;
            r[i] = x * kr;
        }
        return true;
    }
    if (pos == limit)
        return false;
    const float* io = t.mpeg2[sf.intensityScale];
    float kl = 1.0f, kr = 1.0f;
    // Odd positions weaken the left side, even ones the right. Position 3 with scale 1 gives left
    // io[2] = 0.5 and right 1; position 0 leaves both at 1.
    if (pos & 1)
        kl = io[(pos + 1) / 2];
    else
        kr = io[pos / 2];
    for (unsigned i = b.start; i < b.start + b.width; ++i) {
        const float x = l[i];
        l[i] = x * kl;
        r[i] = x * kr;
    }
    return true;
}

} // namespace

void ProcessJointStereo(const FrameHeader& h, const BandEdges& edges, const GranuleLayout& layout,
                        const Scalefactors& rightSf, float left[576], float right[576],
                        unsigned& count) {
    const bool ms = h.MidSide();
    if (!h.Intensity()) {
        if (ms)
            MidSide(left, right, count);
        return;
    }
    // Bands in coded order.
    Band bands[22 + 39];
    unsigned n = 0;
    for (unsigned sfb = 0; sfb < layout.longBandCount; ++sfb) {
        const unsigned start = edges.longEdges[sfb];
        // A long band that crosses switchLine is cut there; one that starts at or past it is
        // dropped.
        const unsigned end = std::min<unsigned>(edges.longEdges[sfb + 1], layout.switchLine);
        if (end > start)
            bands[n++] = {start, end - start, false, sfb, 0};
    }
    if (layout.shortBlocks)
        for (unsigned sfb = layout.firstShortBand; sfb < 13; ++sfb) {
            // The three windows lie one after another: edges 4 and 8 give width 4 and the runs
            // 12..15, 16..19 and 20..23.
            const unsigned width = edges.shortEdges[sfb + 1] - edges.shortEdges[sfb];
            for (unsigned w = 0; w < 3; ++w)
                bands[n++] = {edges.shortEdges[sfb] * 3u + w * width, width, true, sfb, w};
        }
    // Intensity starts above the right channel's last non-zero band (per window
    // for short blocks; a non-zero short band keeps all long bands out).
    int lastLong = -1;
    int lastShort[3] = {-1, -1, -1};
    for (unsigned i = 0; i < n; ++i) {
        if (!AnyNonZero(right, bands[i].start, bands[i].width))
            continue;
        // Bands of one kind come in ascending order, so the last assignment leaves the highest
        // non-zero one.
        if (bands[i].isShort)
            lastShort[bands[i].window] = static_cast<int>(bands[i].sfb);
        else
            lastLong = static_cast<int>(bands[i].sfb);
    }
    const bool shortNonZero = lastShort[0] >= 0 || lastShort[1] >= 0 || lastShort[2] >= 0;
    const int longBound = shortNonZero ? static_cast<int>(layout.longBandCount) : lastLong + 1;
    unsigned highest = count;
    for (unsigned i = 0; i < n; ++i) {
        const Band& b = bands[i];
        const int bound =
            b.isShort ? std::max(lastShort[b.window] + 1, static_cast<int>(layout.firstShortBand))
                      : longBound;
        bool done = false;
        if (static_cast<int>(b.sfb) >= bound) {
            done = Intensity(h, rightSf, b, left, right);
            if (done && b.start < count)
                highest = std::max(highest, std::min(b.start + b.width, count));
        }
        // A band refused for its illegal position still gets mid/side here if the frame uses it.
        if (!done && ms)
            MidSide(left + b.start, right + b.start, b.width);
    }
    count = highest;
}

} // namespace pylo::mp3core
