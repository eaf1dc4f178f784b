/*
 * Turns the decoded lines of a granule into scaled spectral values by multiplying each band by a
 * power of two. LayoutFor first decides which lines belong to long and which to short bands, and
 * Requantize then walks those bands in coded order. Both must be given the same granule
 * information and band edges, or the gains land on the wrong lines.
 */
#include "Requantizer.h"

#include "HotKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace pylo::mp3core {
namespace {

// 2^(e/4) for an exponent in quarter steps. Exponents run from
// 0 - 210 - 8 * 7 - 4 * (15 + 3) = -338 (and below for corrupt data) up to
// 255 - 210 = 45; outside the table they saturate.
constexpr int kGainMin = -400, kGainMax = 60;

// The table is built on the first call and reused afterwards. For e = -36 the index is -36 + 400 =
// 364, which holds 2^-9.
float Gain(int e) {
    static const std::vector<float> table = [] {
        std::vector<float> t(kGainMax - kGainMin + 1);
        for (int i = kGainMin; i <= kGainMax; ++i)
            t[i - kGainMin] = static_cast<float>(std::pow(2.0, i / 4.0));
        return t;
    }();
    return table[std::clamp(e, kGainMin, kGainMax) - kGainMin];
}

PYLO_HOT_KERNEL void ScaleLines(float* xr, unsigned count, float gain) {
    for (unsigned i = 0; i < count; ++i)
        xr[i] *= gain;
}

} // namespace

GranuleLayout LayoutFor(const GranuleChannelInfo& g, MpegVersion version, const BandEdges& edges) {
    GranuleLayout layout;
    if (!(g.windowSwitching && g.blockType == 2))
        return layout;
    layout.shortBlocks = true;
    layout.mixed = g.mixedBlock;
    if (g.mixedBlock) {
        // Long bands have to end where short band 3 begins, and that takes 8 long bands in MPEG-1
        // but 6 at the lower sampling rates.
        layout.longBandCount = version == MpegVersion::Mpeg1 ? 8 : 6;
        layout.firstShortBand = 3;
        layout.switchLine = edges.shortEdges[3] * 3u;
    } else {
        layout.longBandCount = 0;
        layout.switchLine = 0;
    }
    return layout;
}

void Requantize(const GranuleChannelInfo& g, const GranuleLayout& layout, const BandEdges& edges,
                const Scalefactors& sf, unsigned count, float xr[576]) {
    // Everything is summed in quarter steps of the exponent. A global gain of 180 gives -30, and a
    // scalefactor of 3 with shift 2 takes off 6 more, so the band is scaled by 2^(-36/4) = 1/512.
    const int base = static_cast<int>(g.globalGain) - 210;
    const int shift = g.scalefacScale ? 4 : 2;
    for (unsigned sfb = 0; sfb < layout.longBandCount; ++sfb) {
        const unsigned start = edges.longEdges[sfb];
        // In a mixed granule the end is held at the switch line, so that no line is scaled by both
        // a long and a short band.
        unsigned end = edges.longEdges[sfb + 1];
        if (layout.mixed && end > layout.switchLine)
            end = layout.switchLine;
        // Bands rise in frequency, so once one starts at or past count the later ones, short bands
        // included, have nothing to scale either.
        if (start >= count)
            return;
        if (end > count)
            end = count;
        const int pre = sf.preflag && sfb < 22 ? kPretab[sfb] : 0;
        const int e = base - shift * (sf.longBands[sfb] + pre);
        ScaleLines(xr + start, end - start, Gain(e));
    }
    if (!layout.shortBlocks)
        return;
    for (unsigned sfb = layout.firstShortBand; sfb < 13; ++sfb) {
        const unsigned width = edges.shortEdges[sfb + 1] - edges.shortEdges[sfb];
        for (unsigned w = 0; w < 3; ++w) {
            // The three windows of a band lie one after another. With edges 4 and 8 the width is
            // 4, and window 1 starts at 4 * 3 + 4 = 16.
            const unsigned start = edges.shortEdges[sfb] * 3u + w * width;
            if (start >= count)
                return;
            const unsigned end = start + width < count ? start + width : count;
            // One unit of subblock gain is 8 quarter steps, which divides the window by 4.
            const int e = base - 8 * g.subblockGain[w] - shift * sf.shortBands[sfb][w];
            ScaleLines(xr + start, end - start, Gain(e));
        }
    }
}

} // namespace pylo::mp3core
