#pragma once
#include <hwy/detect_targets.h>

#include <cstddef>
#include <cstdint>

namespace pylo::vector {

// The instruction sets the vector kernels are built for, as Highway target
// bits (a lower bit is a better target), and the choice among them for this
// processor. The choice is made here rather than by Highway's own dispatch so
// that the module needs nothing of Highway but its headers.

// Every target built into this library.
constexpr int64_t kBuiltVectorTargets = HWY_TARGETS;

// The best built target this processor runs, or the forced one.
int64_t VectorTarget();
// The built targets this processor runs.
int64_t RunnableVectorTargets();
// Makes every kernel use `target` (one of RunnableVectorTargets()); 0 returns
// to the best. For tests and benchmarks.
void ForceVectorTarget(int64_t target);

template <typename Fn> struct VectorKernel {
    int64_t target;
    Fn fn;
};

// The kernel of the chosen target from a list that holds every built target.
template <typename Fn, size_t N> Fn SelectKernel(const VectorKernel<Fn> (&kernels)[N]) {
    const int64_t target = VectorTarget();
    for (const VectorKernel<Fn>& k : kernels)
        if (k.target == target)
            return k.fn;
    return kernels[N - 1].fn;
}

} // namespace pylo::vector

// The list for SelectKernel of one kernel `fn` defined in every target's
// namespace (N_AVX2::fn, ... in the namespace of the call), best first, the
// static target last.
#if HWY_TARGETS & HWY_AVX2 & ~HWY_STATIC_TARGET
#define PYLO_KERNEL_AVX2(fn) {HWY_AVX2, &N_AVX2::fn},
#else
#define PYLO_KERNEL_AVX2(fn)
#endif
#if HWY_TARGETS & HWY_SSE4 & ~HWY_STATIC_TARGET
#define PYLO_KERNEL_SSE4(fn) {HWY_SSE4, &N_SSE4::fn},
#else
#define PYLO_KERNEL_SSE4(fn)
#endif
#define PYLO_VECTOR_KERNELS(fn)                                                                    \
    { PYLO_KERNEL_AVX2(fn) PYLO_KERNEL_SSE4(fn){HWY_STATIC_TARGET, &HWY_STATIC_DISPATCH(fn)}, }

// The kernel `fn` of the chosen target, to be called like `fn`.
#define PYLO_VECTOR_DISPATCH(fn)                                                                   \
    ([]() {                                                                                        \
        using Fn = decltype(&HWY_STATIC_DISPATCH(fn));                                             \
        static const ::pylo::vector::VectorKernel<Fn> kernels[] = PYLO_VECTOR_KERNELS(fn);         \
        return ::pylo::vector::SelectKernel(kernels);                                              \
    }())
