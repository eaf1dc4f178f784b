// The vectors of the decoder core's kernels and the transposition of square
// blocks of them, for every instruction set (included once per target).
#if defined(PYLO_MP3CORE_VECTOR_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PYLO_MP3CORE_VECTOR_LANES_INL_H_
#undef PYLO_MP3CORE_VECTOR_LANES_INL_H_
#else
#define PYLO_MP3CORE_VECTOR_LANES_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace pylo::mp3core {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// Vectors of at most eight floats: a granule's 18 time slots are padded to 24
// and its 32 subbands form groups of eight.
using KernelTag = hn::CappedTag<float, 8>;
using KernelVector = hn::Vec<KernelTag>;
constexpr size_t kKernelLanes = hn::MaxLanes(KernelTag());

// Reads rows r = 0..L-1 of L floats at rows[r] + offset and writes column c
// as row c at out + c * outStride, for the L lanes of D (1, 4 or 8).
template <class D>
HWY_INLINE void TransposeRows(D d, const float* const* rows, size_t offset, float* HWY_RESTRICT out,
                              size_t outStride) {
#if HWY_TARGET == HWY_SCALAR
    (void)d;
    (void)outStride;
    out[0] = rows[0][offset];
#else
    constexpr size_t kLanes = hn::MaxLanes(D());
    {
        static_assert(kLanes == 4 || kLanes == 8, "blocks of 4 or 8 lanes");
        const hn::Repartition<double, D> dd;
        using V = hn::Vec<D>;
        auto pairsLower = [&](V a, V b) {
            return hn::BitCast(d, hn::InterleaveLower(dd, hn::BitCast(dd, a), hn::BitCast(dd, b)));
        };
        auto pairsUpper = [&](V a, V b) {
            return hn::BitCast(d, hn::InterleaveUpper(dd, hn::BitCast(dd, a), hn::BitCast(dd, b)));
        };
        // Within each 128-bit block: interleave row pairs, then pairs of pairs,
        // giving 4 x 4 transposed blocks.
        V q[kLanes];
        for (size_t g = 0; g < kLanes; g += 4) {
            const V r0 = hn::LoadU(d, rows[g + 0] + offset);
            const V r1 = hn::LoadU(d, rows[g + 1] + offset);
            const V r2 = hn::LoadU(d, rows[g + 2] + offset);
            const V r3 = hn::LoadU(d, rows[g + 3] + offset);
            const V t0 = hn::InterleaveLower(d, r0, r1);
            const V t1 = hn::InterleaveUpper(d, r0, r1);
            const V t2 = hn::InterleaveLower(d, r2, r3);
            const V t3 = hn::InterleaveUpper(d, r2, r3);
            q[g + 0] = pairsLower(t0, t2); // column 0 (and 4) of rows g..g+3
            q[g + 1] = pairsUpper(t0, t2);
            q[g + 2] = pairsLower(t1, t3);
            q[g + 3] = pairsUpper(t1, t3);
        }
        if constexpr (kLanes == 4) {
            for (size_t c = 0; c < 4; ++c)
                hn::StoreU(q[c], d, out + c * outStride);
        } else {
            // Columns c and c + 4 sit in the lower and upper blocks.
            for (size_t c = 0; c < 4; ++c) {
                hn::StoreU(hn::ConcatLowerLower(d, q[4 + c], q[c]), d, out + c * outStride);
                hn::StoreU(hn::ConcatUpperUpper(d, q[4 + c], q[c]), d, out + (c + 4) * outStride);
            }
        }
    }
#endif
}

// The same for rows inStride floats apart.
template <class D>
HWY_INLINE void TransposeBlock(D d, const float* in, size_t inStride, float* HWY_RESTRICT out,
                               size_t outStride) {
    constexpr size_t kLanes = hn::MaxLanes(D());
    const float* rows[kLanes];
    for (size_t r = 0; r < kLanes; ++r)
        rows[r] = in + r * inStride;
    TransposeRows(d, rows, 0, out, outStride);
}

} // namespace HWY_NAMESPACE
} // namespace pylo::mp3core
HWY_AFTER_NAMESPACE();

#endif
