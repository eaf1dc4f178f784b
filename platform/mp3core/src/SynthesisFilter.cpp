// Polyphase synthesis with vector kernels, built once per instruction set;
// the best one the processor supports is chosen at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "SynthesisFilter.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "VectorLanes-inl.h"
#include "pylo/vector/VectorTarget.h"

#include "SynthesisFilter.h"
#include "SynthesisTables.h"

#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace pylo::mp3core {
namespace HWY_NAMESPACE {
namespace {

constexpr size_t kOutputVectors = 32 / kKernelLanes;
static_assert(GranuleSubbands::kStride % 8 == 0, "slot padding must fit eight lanes");

// DCT-II: X[m] = sum_k x[k] cos(pi m (2k + 1) / (2n)), by recursive halving;
// every lane is an independent transform.
template <int N> struct Dct {
    static HWY_INLINE void Run(KernelTag d, const KernelVector* x, KernelVector* X,
                               const float* factors) {
        KernelVector a[N / 2], b[N / 2], A[N / 2], B[N / 2];
        for (int k = 0; k < N / 2; ++k) {
            a[k] = hn::Add(x[k], x[N - 1 - k]);
            b[k] = hn::Mul(hn::Sub(x[k], x[N - 1 - k]), hn::Set(d, factors[N / 2 + k]));
        }
        Dct<N / 2>::Run(d, a, A, factors);
        Dct<N / 2>::Run(d, b, B, factors);
        for (int m = 0; m < N / 2; ++m) {
            X[2 * m] = A[m];
            X[2 * m + 1] = m + 1 < N / 2 ? hn::Add(B[m], B[m + 1]) : B[m];
        }
    }
};
template <> struct Dct<1> {
    static HWY_INLINE void Run(KernelTag, const KernelVector* x, KernelVector* X, const float*) {
        X[0] = x[0];
    }
};

// The DCT of every time slot of a granule, lanes running over the slots:
// X[m][t] is output m of slot t.
struct SlotSpectra {
    alignas(64) float X[32][GranuleSubbands::kStride];
};

HWY_NOINLINE void TransformSlots(const GranuleSubbands& in, SlotSpectra& out) {
    const KernelTag d;
    const float* factors = GetSynthesisTables().dctFactor;
    for (unsigned t = 0; t < GranuleSubbands::kSlots; t += kKernelLanes) {
        KernelVector x[32], X[32];
        for (int k = 0; k < 32; ++k)
            x[k] = hn::Load(d, &in.line[k][t]);
        Dct<32>::Run(d, x, X, factors);
        for (int m = 0; m < 32; ++m)
            hn::Store(X[m], d, &out.X[m][t]);
    }
}

// Moves the V vector of slot t into the history, newest block first. Entries
// 17..63 of V are the negated DCT outputs; they are stored without the sign,
// which the window carries.
HWY_INLINE void PushSlot(SynthesisFilter::History& h, const SlotSpectra& s, unsigned t) {
    h.offset = (h.offset + 1024 - 64) & 1023;
    float* v = h.v + h.offset;
    for (int i = 0; i < 16; ++i)
        v[i] = s.X[16 + i][t];
    v[16] = 0.0f;
    for (int i = 17; i < 48; ++i)
        v[i] = s.X[48 - i][t];
    v[48] = s.X[0][t];
    for (int i = 49; i < 64; ++i)
        v[i] = s.X[i - 48][t];
}

// The 32 output samples of the slot whose V block is at h.offset. The window
// reads V[o + 128 i + j] and V[o + 128 i + 96 + j] (mod 1024) for j < 32; as
// the offset is a multiple of 64 neither run wraps. The two runs accumulate
// apart so that twice as many sums are in flight.
HWY_INLINE void Window(KernelTag d, const SynthesisFilter::History& h, const float* window,
                       KernelVector (&sum)[kOutputVectors]) {
    const unsigned o = h.offset;
    KernelVector even[kOutputVectors], odd[kOutputVectors];
    for (size_t c = 0; c < kOutputVectors; ++c)
        even[c] = odd[c] = hn::Zero(d);
    for (unsigned i = 0; i < 8; ++i) {
        const float* a = h.v + ((o + i * 128) & 1023);
        const float* b = h.v + ((o + i * 128 + 96) & 1023);
        const float* w = window + i * 64;
        for (size_t c = 0; c < kOutputVectors; ++c) {
            even[c] = hn::MulAdd(hn::Load(d, a + c * kKernelLanes),
                                 hn::Load(d, w + c * kKernelLanes), even[c]);
            odd[c] = hn::MulAdd(hn::Load(d, b + c * kKernelLanes),
                                hn::Load(d, w + 32 + c * kKernelLanes), odd[c]);
        }
    }
    for (size_t c = 0; c < kOutputVectors; ++c)
        sum[c] = hn::Add(even[c], odd[c]);
}

} // namespace

void SynthesizeMonoKernel(SynthesisFilter::History& h, const GranuleSubbands& in, float* out) {
    const KernelTag d;
    const float* window = GetSynthesisTables().window;
    SlotSpectra s;
    TransformSlots(in, s);
    for (unsigned t = 0; t < GranuleSubbands::kSlots; ++t) {
        PushSlot(h, s, t);
        KernelVector sum[kOutputVectors];
        Window(d, h, window, sum);
        for (size_t c = 0; c < kOutputVectors; ++c)
            hn::StoreU(sum[c], d, out + t * 32 + c * kKernelLanes);
    }
}

void SynthesizeStereoKernel(SynthesisFilter::History& left, SynthesisFilter::History& right,
                            const GranuleSubbands& inLeft, const GranuleSubbands& inRight,
                            float* out) {
    const KernelTag d;
    const float* window = GetSynthesisTables().window;
    SlotSpectra sl, sr;
    TransformSlots(inLeft, sl);
    TransformSlots(inRight, sr);
    for (unsigned t = 0; t < GranuleSubbands::kSlots; ++t) {
        PushSlot(left, sl, t);
        PushSlot(right, sr, t);
        KernelVector sumLeft[kOutputVectors], sumRight[kOutputVectors];
        Window(d, left, window, sumLeft);
        Window(d, right, window, sumRight);
        for (size_t c = 0; c < kOutputVectors; ++c)
            hn::StoreInterleaved2(sumLeft[c], sumRight[c], d,
                                  out + (t * 32 + c * kKernelLanes) * 2);
    }
}

} // namespace HWY_NAMESPACE
} // namespace pylo::mp3core
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pylo::mp3core {

void SynthesisFilter::Reset() {
    history_ = History{};
}

void SynthesisFilter::Synthesize(const GranuleSubbands& in, float* out) {
    PYLO_VECTOR_DISPATCH(SynthesizeMonoKernel)(history_, in, out);
}

void SynthesisFilter::SynthesizeStereo(SynthesisFilter& left, SynthesisFilter& right,
                                       const GranuleSubbands& inLeft,
                                       const GranuleSubbands& inRight, float* out) {
    PYLO_VECTOR_DISPATCH(SynthesizeStereoKernel)
    (left.history_, right.history_, inLeft, inRight, out);
}

} // namespace pylo::mp3core
#endif
