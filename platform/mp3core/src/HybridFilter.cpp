// Alias reduction and the IMDCT with overlap-add, with vector kernels built
// once per instruction set; the best one the processor supports is chosen at
// run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "HybridFilter.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "VectorLanes-inl.h"
#include "pylo/vector/VectorTarget.h"

#include "HybridFilter.h"
#include "HybridTables.h"

#include <cstring>

#ifndef PYLO_MP3CORE_HYBRID_PLAN
#define PYLO_MP3CORE_HYBRID_PLAN
namespace pylo::mp3core {
namespace {

// What each subband of a granule is transformed with: its 18 inputs and the
// kind of its block; subbands from `count` on only release their overlap.
struct SubbandPlan {
    static constexpr uint8_t kShort = 3;
    const float* input[GranuleSubbands::kSubbands];
    uint8_t kind[GranuleSubbands::kSubbands]; // long normal, start, stop; kShort
    unsigned count = 0;
};

} // namespace
} // namespace pylo::mp3core
#endif

HWY_BEFORE_NAMESPACE();
namespace pylo::mp3core {
namespace HWY_NAMESPACE {
namespace {

static_assert(kKernelLanes <= HybridTables::kBroadcast, "coefficients cover a vector");
// The outputs of one subband are kept as 18 for the overlap-add and 18 for the
// overlap, each padded to a line of the synthesis layout.
static_assert(GranuleSubbands::kStride == 24, "outputs 18..35 start at row 24");

// Subbands sb0.. of one vector take one kind of transform, or (the lowest
// subbands of mixed blocks) the first ones the normal window and the others
// one other kind: the number of lanes, from the first, that take the first
// subband's kind. Subbands from plan.count on take any: their input is zero.
HWY_INLINE size_t LanesOfFirstKind(const SubbandPlan& plan, unsigned sb0) {
    size_t lanes = 1;
    while (lanes < kKernelLanes && sb0 + lanes < plan.count &&
           plan.kind[sb0 + lanes] == plan.kind[sb0])
        ++lanes;
    return sb0 + lanes >= plan.count ? kKernelLanes : lanes;
}

// A complex number per lane.
struct Complex {
    KernelVector re, im;
};

HWY_INLINE Complex Rotate(KernelTag d, Complex a, HybridTables::Rotation w) {
    const KernelVector c = hn::Set(d, w.c), s = hn::Set(d, w.s);
    return {hn::NegMulAdd(a.im, s, hn::Mul(a.re, c)), hn::MulAdd(a.im, c, hn::Mul(a.re, s))};
}

// The 3-point DFT (W = e^(-2 pi i / 3)) of a, b, c into out[0], out[1], out[2].
HWY_INLINE void Dft3(KernelTag d, Complex a, Complex b, Complex c, Complex (&out)[3]) {
    const KernelVector half = hn::Set(d, 0.5f), h = hn::Set(d, 0.86602540378443864676f);
    const Complex sum{hn::Add(b.re, c.re), hn::Add(b.im, c.im)};
    const Complex diff{hn::Sub(b.re, c.re), hn::Sub(b.im, c.im)};
    const Complex mid{hn::NegMulAdd(sum.re, half, a.re), hn::NegMulAdd(sum.im, half, a.im)};
    out[0] = {hn::Add(a.re, sum.re), hn::Add(a.im, sum.im)};
    out[1] = {hn::MulAdd(h, diff.im, mid.re), hn::NegMulAdd(h, diff.re, mid.im)};
    out[2] = {hn::NegMulAdd(h, diff.im, mid.re), hn::MulAdd(h, diff.re, mid.im)};
}

// The 18-point DCT-IV of lines[0..17], lane by lane, by a 9-point complex DFT
// of 3 x 3 points.
HWY_INLINE void Dct4(KernelTag d, const HybridTables& t, const float (&lines)[18][kKernelLanes],
                     KernelVector (&out)[18]) {
    Complex in[9];
    for (int n = 0; n < 9; ++n)
        in[n] = Rotate(d, {hn::Load(d, lines[2 * n]), hn::Load(d, lines[17 - 2 * n])}, t.dftIn[n]);
    Complex inner[3][3]; // [n2][k1]
    for (int n2 = 0; n2 < 3; ++n2) {
        Dft3(d, in[n2], in[3 + n2], in[6 + n2], inner[n2]);
        for (int k1 = 1; k1 < 3; ++k1)
            if (n2 > 0)
                inner[n2][k1] = Rotate(d, inner[n2][k1], t.dftTwiddle[n2][k1]);
    }
    for (int k1 = 0; k1 < 3; ++k1) {
        Complex dft[3];
        Dft3(d, inner[0][k1], inner[1][k1], inner[2][k1], dft);
        for (int k2 = 0; k2 < 3; ++k2) {
            const int k = k1 + 3 * k2;
            const Complex r = Rotate(d, dft[k2], t.dftOut[k]);
            out[2 * k] = r.re;
            out[17 - 2 * k] = hn::Neg(r.im);
        }
    }
}

// The 36 windowed and inverted outputs of the subbands sb0.. of one vector,
// one subband per lane, as rows 0..17 and 24..41 of z; rows 18..23 and
// 42..47 are 0.
HWY_INLINE void TransformAcross(KernelTag d, const HybridTables& t, const SubbandPlan& plan,
                                uint8_t kind, unsigned sb0, float (&z)[48][kKernelLanes]) {
    // The inputs, one line per row: subbands beyond the count read as 0.
    alignas(64) static constexpr float kZeroLines[24] = {};
    const float* rows[kKernelLanes];
    for (size_t j = 0; j < kKernelLanes; ++j)
        rows[j] = sb0 + j < plan.count ? plan.input[sb0 + j] : kZeroLines;
    alignas(64) float lines[18][kKernelLanes];
    for (size_t k = 0; k + kKernelLanes <= 16; k += kKernelLanes)
        TransposeRows(d, rows, k, lines[k], kKernelLanes);
    for (size_t k = 16 / kKernelLanes * kKernelLanes; k < 18; ++k)
        for (size_t j = 0; j < kKernelLanes; ++j)
            lines[k][j] = rows[j][k];
    const unsigned parity = sb0 & 1;
    if (kind == SubbandPlan::kShort) {
        const KernelVector inversion = hn::LoadU(d, t.inversionLanes + parity);
        KernelVector sum[36];
        for (int n = 0; n < 36; ++n)
            sum[n] = hn::Zero(d);
        for (int w = 0; w < 3; ++w)
            for (int i = 0; i < 12; ++i) {
                KernelVector s = hn::Zero(d);
                for (int k = 0; k < 6; ++k)
                    s = hn::MulAdd(hn::Load(d, lines[6 * w + k]), hn::Load(d, t.shortDct[i][k]), s);
                sum[6 + 6 * w + i] = hn::Add(sum[6 + 6 * w + i], s);
            }
        for (int n = 0; n < 36; ++n)
            hn::Store((n & 1) ? hn::Mul(sum[n], inversion) : sum[n], d, z[n < 18 ? n : n + 6]);
    } else {
        const float(*window)[HybridTables::kLanePattern] = t.longLanes[kind];
        auto put = [&](int n, KernelVector c) {
            hn::Store(hn::Mul(c, hn::LoadU(d, window[n] + parity)), d, z[n < 18 ? n : n + 6]);
        };
        KernelVector dct[18];
        Dct4(d, t, lines, dct);
        // C[c] gives z[c - 9] (c >= 9), z[26 - c] and z[27 + c] (c < 9).
        for (int c = 0; c < 18; ++c) {
            if (c >= 9)
                put(c - 9, dct[c]);
            put(26 - c, dct[c]);
            if (c < 9)
                put(27 + c, dct[c]);
        }
    }
    for (int n = 18; n < 24; ++n) {
        hn::Store(hn::Zero(d), d, z[n]);
        hn::Store(hn::Zero(d), d, z[n + 24]);
    }
}

// Overlap-add of one vector's subbands, back in the layout of one subband
// per line.
HWY_INLINE void StoreAcross(KernelTag d, const float (&z)[48][kKernelLanes], unsigned sb0,
                            GranuleSubbands& overlap, GranuleSubbands& out) {
    constexpr size_t kStride = GranuleSubbands::kStride;
    for (size_t n = 0; n < kStride; n += kKernelLanes)
        TransposeBlock(d, z[n], kKernelLanes, out.line[sb0] + n, kStride);
    for (size_t j = 0; j < kKernelLanes; ++j)
        for (size_t n = 0; n < kStride; n += kKernelLanes) {
            float* line = out.line[sb0 + j] + n;
            hn::Store(hn::Add(hn::Load(d, line), hn::Load(d, overlap.line[sb0 + j] + n)), d, line);
        }
    for (size_t n = 0; n < kStride; n += kKernelLanes)
        TransposeBlock(d, z[kStride + n], kKernelLanes, overlap.line[sb0] + n, kStride);
}

} // namespace

void HybridKernel(const SubbandPlan& plan, GranuleSubbands& overlap, GranuleSubbands& out) {
    const KernelTag d;
    const HybridTables& t = GetHybridTables();
    unsigned sb0 = 0;
    for (; sb0 < plan.count; sb0 += kKernelLanes) {
        alignas(64) float z[48][kKernelLanes];
        TransformAcross(d, t, plan, plan.kind[sb0], sb0, z);
        const size_t first = LanesOfFirstKind(plan, sb0);
        if (first < kKernelLanes) {
            // The lowest subbands of mixed blocks: the other lanes take the
            // kind of the one after them.
            alignas(64) float zRest[48][kKernelLanes];
            TransformAcross(d, t, plan, plan.kind[sb0 + first], sb0, zRest);
            const auto firstLanes = hn::FirstN(d, first);
            for (int n = 0; n < 48; ++n)
                hn::Store(hn::IfThenElse(firstLanes, hn::Load(d, z[n]), hn::Load(d, zRest[n])), d,
                          z[n]);
        }
        StoreAcross(d, z, sb0, overlap, out);
    }
    for (unsigned sb = sb0; sb < GranuleSubbands::kSubbands; ++sb)
        for (size_t c = 0; c < GranuleSubbands::kStride; c += kKernelLanes) {
            hn::Store(hn::Load(d, overlap.line[sb] + c), d, out.line[sb] + c);
            hn::Store(hn::Zero(d), d, overlap.line[sb] + c);
        }
}

// Butterflies across the boundaries of subbands 1..limit-1: the eight lines
// below a boundary, read backwards, against the eight above it.
void AliasKernel(float* xr, unsigned limit) {
    const KernelTag d;
    const HybridTables& t = GetHybridTables();
    for (unsigned sb = 1; sb < limit; ++sb) {
        float* edge = xr + 18 * sb;
        for (size_t i = 0; i < 8; i += kKernelLanes) {
            const KernelVector cs = hn::Load(d, t.aliasCs + i);
            const KernelVector ca = hn::Load(d, t.aliasCa + i);
            const KernelVector hi = hn::LoadU(d, edge + i);
            const KernelVector lo = hn::Reverse(d, hn::LoadU(d, edge - i - kKernelLanes));
            const KernelVector newLo = hn::NegMulAdd(hi, ca, hn::Mul(lo, cs));
            const KernelVector newHi = hn::MulAdd(lo, ca, hn::Mul(hi, cs));
            hn::StoreU(hn::Reverse(d, newLo), d, edge - i - kKernelLanes);
            hn::StoreU(newHi, d, edge + i);
        }
    }
}

} // namespace HWY_NAMESPACE
} // namespace pylo::mp3core
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pylo::mp3core {

void ReduceAliasing(float xr[576], const GranuleLayout& layout, unsigned subbands) {
    if (layout.shortBlocks && !layout.mixed)
        return;
    unsigned limit = layout.mixed ? layout.switchLine / 18 : subbands;
    if (limit > 32)
        limit = 32;
    PYLO_VECTOR_DISPATCH(AliasKernel)(xr, limit);
}

void HybridFilter::Reset() {
    overlap_ = GranuleSubbands{};
}

void HybridFilter::Process(const float xr[576], const GranuleLayout& layout, unsigned blockType,
                           bool mixedFlag, const BandEdges& edges, unsigned subbands,
                           GranuleSubbands& out) {
    // Short-block lines per subband in frequency order, window by window: the
    // six lines of window w at [6w .. 6w + 5].
    float shortInput[GranuleSubbands::kSubbands][18];
    // Mixed blocks: the long-block lines below the switch (two subbands, four
    // at 8 kHz) take the normal window.
    const unsigned firstShortSubband = layout.mixed ? layout.switchLine / 18 : 0;
    if (layout.shortBlocks) {
        std::memset(shortInput, 0, sizeof(shortInput));
        for (unsigned sfb = layout.firstShortBand; sfb < 13; ++sfb) {
            const unsigned start = edges.shortEdges[sfb];
            const unsigned width = edges.shortEdges[sfb + 1] - start;
            for (unsigned w = 0; w < 3; ++w)
                for (unsigned i = 0; i < width; ++i) {
                    const unsigned line = start + i;
                    shortInput[line / 6][6 * w + line % 6] = xr[start * 3 + w * width + i];
                }
        }
    }
    SubbandPlan plan;
    plan.count = subbands > 32 ? 32 : subbands;
    for (unsigned sb = 0; sb < plan.count; ++sb) {
        if (layout.shortBlocks && sb >= firstShortSubband) {
            plan.input[sb] = shortInput[sb];
            plan.kind[sb] = SubbandPlan::kShort;
        } else {
            const bool normal = layout.shortBlocks || blockType == 2 || (mixedFlag && sb < 2);
            const unsigned type = normal ? 0 : blockType;
            plan.input[sb] = xr + sb * 18;
            plan.kind[sb] = static_cast<uint8_t>(type == 3 ? 2 : type);
        }
    }
    PYLO_VECTOR_DISPATCH(HybridKernel)(plan, overlap_, out);
}

} // namespace pylo::mp3core
#endif
