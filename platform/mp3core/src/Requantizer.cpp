#include "Requantizer.h"

#include "HotKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pylo::mp3core {
namespace {

constexpr int kMaxQuantised = 8207;

struct PowerTables {
    float pow43[kMaxQuantised + 1];
    float quarter[4]; // 2^(k/4)
    PowerTables() {
        for (int i = 0; i <= kMaxQuantised; ++i)
            pow43[i] = static_cast<float>(std::pow(static_cast<double>(i), 4.0 / 3.0));
        for (int k = 0; k < 4; ++k)
            quarter[k] = static_cast<float>(std::pow(2.0, k / 4.0));
    }
    // 2^(e/4) for an exponent in quarter steps.
    float Gain(int e) const {
        const int whole = e >= 0 ? e / 4 : -((-e + 3) / 4);
        return std::ldexp(quarter[e - whole * 4], whole);
    }
};

const PowerTables& Powers() {
    static const PowerTables tables;
    return tables;
}

PYLO_HOT_KERNEL void ScaleLines(const int32_t* q, float* xr, unsigned count, float gain,
                                const float* pow43) {
    for (unsigned i = 0; i < count; ++i) {
        const int32_t v = q[i];
        const int32_t mag = std::min(v < 0 ? -v : v, kMaxQuantised);
        const float m = pow43[mag] * gain;
        xr[i] = v < 0 ? -m : m;
    }
}

} // namespace

GranuleLayout LayoutFor(const GranuleChannelInfo& g, MpegVersion version, const BandEdges& edges) {
    GranuleLayout layout;
    if (!(g.windowSwitching && g.blockType == 2))
        return layout;
    layout.shortBlocks = true;
    layout.mixed = g.mixedBlock;
    if (g.mixedBlock) {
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
                const Scalefactors& sf, const int32_t q[576], unsigned count, float xr[576]) {
    const PowerTables& p = Powers();
    const int base = static_cast<int>(g.globalGain) - 210;
    const int shift = g.scalefacScale ? 4 : 2;
    std::memset(xr, 0, sizeof(float) * 576);
    for (unsigned sfb = 0; sfb < layout.longBandCount; ++sfb) {
        const unsigned start = edges.longEdges[sfb];
        unsigned end = edges.longEdges[sfb + 1];
        if (layout.mixed && end > layout.switchLine)
            end = layout.switchLine;
        if (start >= count)
            return;
        if (end > count)
            end = count;
        const int pre = sf.preflag && sfb < 22 ? kPretab[sfb] : 0;
        const int e = base - shift * (sf.longBands[sfb] + pre);
        ScaleLines(q + start, xr + start, end - start, p.Gain(e), p.pow43);
    }
    if (!layout.shortBlocks)
        return;
    for (unsigned sfb = layout.firstShortBand; sfb < 13; ++sfb) {
        const unsigned width = edges.shortEdges[sfb + 1] - edges.shortEdges[sfb];
        for (unsigned w = 0; w < 3; ++w) {
            const unsigned start = edges.shortEdges[sfb] * 3u + w * width;
            if (start >= count)
                return;
            const unsigned end = start + width < count ? start + width : count;
            const int e = base - 8 * g.subblockGain[w] - shift * sf.shortBands[sfb][w];
            ScaleLines(q + start, xr + start, end - start, p.Gain(e), p.pow43);
        }
    }
}

} // namespace pylo::mp3core
