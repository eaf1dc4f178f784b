// Spreading partition gains over the bins through the partitions' windows,
// compiled once per vector target; the best target the processor runs is used.
#include "pylo/dsp/ErbPartitionLayout.h"

#include "pylo/vector/VectorTarget.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this file again under this name for each target, so the two must
// match.
#define HWY_TARGET_INCLUDE "SpreadPartitionGains.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace pylo::dsp {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Adds each partition's share, input times window times gain, to the bins its span covers. Every
// span must lie within bins, as nothing here checks it, and the outputs must not overlap the
// inputs, because they are cleared before the inputs are read.
void SpreadGainsKernel(const ErbPartitionLayout& layout, int bins, const float* gains,
                       const float* re, const float* im, float* outRe, float* outIm) {
    const hn::CappedTag<float, 8> d;
    const size_t lanes = hn::Lanes(d);
    // Windows may overlap, so bins are accumulated and have to start from zero; a bin that no span
    // covers stays 0.
    std::fill(outRe, outRe + bins, 0.0f);
    std::fill(outIm, outIm + bins, 0.0f);
    for (int p = 0; p < layout.count; ++p) {
        const PartitionSpan& span = layout.spans[static_cast<size_t>(p)];
        const float* window = layout.windows.data() + span.offset;
        const size_t first = static_cast<size_t>(span.first);
        const size_t count = static_cast<size_t>(span.count);
        const auto gain = hn::Set(d, gains[p]);
        size_t j = 0;
        for (; j + lanes <= count; j += lanes) {
            const size_t k = first + j;
            const auto g = hn::Mul(hn::LoadU(d, window + j), gain);
            hn::StoreU(hn::MulAdd(hn::LoadU(d, re + k), g, hn::LoadU(d, outRe + k)), d, outRe + k);
            hn::StoreU(hn::MulAdd(hn::LoadU(d, im + k), g, hn::LoadU(d, outIm + k)), d, outIm + k);
        }
        // Finishes the bins that do not fill a vector: with 8 lanes, a span of 13 takes one vector
        // step and 5 single ones. A full vector here would run past the span's window into the
        // next values.
        for (; j < count; ++j) {
            const size_t k = first + j;
            const float g = window[j] * gains[p];
            outRe[k] += re[k] * g;
            outIm[k] += im[k] * g;
        }
    }
}

} // namespace HWY_NAMESPACE
} // namespace pylo::dsp
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pylo::dsp {

void SpreadPartitionGains(const ErbPartitionLayout& layout, int bins, const float* gains,
                          const float* re, const float* im, float* outRe, float* outIm) {
    PYLO_VECTOR_DISPATCH(SpreadGainsKernel)(layout, bins, gains, re, im, outRe, outIm);
}

} // namespace pylo::dsp
#endif
