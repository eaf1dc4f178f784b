// Alias reduction and the IMDCT with overlap-add, with vector kernels built
// once per instruction set; the best one the processor supports is chosen at
// run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "HybridFilter.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "VectorTarget.h"

#include "HybridFilter.h"
#include "HybridTables.h"

#include <cstring>

#ifndef PYLO_MP3CORE_HYBRID_PLAN
#define PYLO_MP3CORE_HYBRID_PLAN
namespace pylo::mp3core {
namespace {

// What each subband of a granule is transformed with: its 18 inputs and the
// transform of its block type; subbands from `count` on only release their
// overlap.
struct SubbandPlan {
    const float* input[GranuleSubbands::kSubbands];
    const HybridTables::Transform* transform[GranuleSubbands::kSubbands];
    unsigned count = 0;
};

} // namespace
} // namespace pylo::mp3core
#endif

HWY_BEFORE_NAMESPACE();
namespace pylo::mp3core {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
using D = hn::CappedTag<float, 8>;
using V = hn::Vec<D>;
constexpr size_t kLanes = hn::MaxLanes(D());
constexpr size_t kColumnVectors = HybridTables::kColumns / kLanes;
constexpr size_t kHalf = HybridTables::kOverlapColumn / kLanes;
static_assert(GranuleSubbands::kStride == HybridTables::kOverlapColumn, "one slot layout");

// The 18 x 48 product of one subband, then overlap-add.
HWY_INLINE void TransformSubband(D d, const float* x, const HybridTables::Transform& t, float* prev,
                                 float* out) {
    V acc[kColumnVectors];
    for (size_t c = 0; c < kColumnVectors; ++c)
        acc[c] = hn::Zero(d);
    for (int k = 0; k < 18; ++k) {
        const V xk = hn::Set(d, x[k]);
        for (size_t c = 0; c < kColumnVectors; ++c)
            acc[c] = hn::MulAdd(xk, hn::Load(d, t.m[k] + c * kLanes), acc[c]);
    }
    for (size_t c = 0; c < kHalf; ++c) {
        hn::Store(hn::Add(acc[c], hn::Load(d, prev + c * kLanes)), d, out + c * kLanes);
        hn::Store(acc[kHalf + c], d, prev + c * kLanes);
    }
}

} // namespace

void HybridKernel(const SubbandPlan& plan, GranuleSubbands& overlap, GranuleSubbands& out) {
    const D d;
    for (unsigned sb = 0; sb < plan.count; ++sb)
        TransformSubband(d, plan.input[sb], *plan.transform[sb], overlap.line[sb], out.line[sb]);
    for (unsigned sb = plan.count; sb < GranuleSubbands::kSubbands; ++sb)
        for (size_t c = 0; c < GranuleSubbands::kStride; c += kLanes) {
            hn::Store(hn::Load(d, overlap.line[sb] + c), d, out.line[sb] + c);
            hn::Store(hn::Zero(d), d, overlap.line[sb] + c);
        }
}

// Butterflies across the boundaries of subbands 1..limit-1: the eight lines
// below a boundary, read backwards, against the eight above it.
void AliasKernel(float* xr, unsigned limit) {
    const D d;
    const HybridTables& t = GetHybridTables();
    for (unsigned sb = 1; sb < limit; ++sb) {
        float* edge = xr + 18 * sb;
        for (size_t i = 0; i < 8; i += kLanes) {
            const V cs = hn::Load(d, t.aliasCs + i);
            const V ca = hn::Load(d, t.aliasCa + i);
            const V hi = hn::LoadU(d, edge + i);
            const V lo = hn::Reverse(d, hn::LoadU(d, edge - i - kLanes));
            const V newLo = hn::NegMulAdd(hi, ca, hn::Mul(lo, cs));
            const V newHi = hn::MulAdd(lo, ca, hn::Mul(hi, cs));
            hn::StoreU(hn::Reverse(d, newLo), d, edge - i - kLanes);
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
    const HybridTables& t = GetHybridTables();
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
            plan.transform[sb] = &t.shortBlocks[sb & 1];
        } else {
            const bool normal = layout.shortBlocks || blockType == 2 || (mixedFlag && sb < 2);
            plan.input[sb] = xr + sb * 18;
            plan.transform[sb] = &t.LongBlock(normal ? 0 : blockType, sb);
        }
    }
    PYLO_VECTOR_DISPATCH(HybridKernel)(plan, overlap_, out);
}

} // namespace pylo::mp3core
#endif
