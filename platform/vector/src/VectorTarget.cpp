/*
 * Finds which built instruction sets the processor can run and picks the one the kernels use.
 * CPUID results are masked with the built targets and cached on first use, while a forced target
 * lives in an atomic that is consulted before the cached best.
 */
#include "pylo/vector/VectorTarget.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace pylo::vector {
namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr unsigned Bit(unsigned n) {
    return 1u << n;
}

// The processor features each target's code is compiled for, and the
// operating system's saving of the AVX registers.
int64_t ProcessorTargets() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return 0;
    const unsigned sse4 = Bit(9) | Bit(19) | Bit(20) | Bit(1) | Bit(25); // ssse3 sse4.1/2 clmul aes
    int64_t targets = 0;
    if ((c & sse4) != sse4)
        return targets;
    targets |= HWY_SSE4;
    // XGETBV is an invalid instruction unless OSXSAVE is set, so this test must come before it.
    const unsigned avx = Bit(12) | Bit(27) | Bit(28) | Bit(29); // fma osxsave avx f16c
    if ((c & avx) != avx)
        return targets;
    unsigned xcr0 = 0, xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    // Bits 1 and 2 say that the operating system saves the XMM and YMM registers; without both,
    // AVX2 is not offered.
    if ((xcr0 & 6u) != 6u)
        return targets;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return targets;
    const unsigned avx2 = Bit(3) | Bit(5) | Bit(8); // bmi avx2 bmi2
    if ((b & avx2) == avx2)
        targets |= HWY_AVX2;
    return targets;
}
#else
int64_t ProcessorTargets() {
    return 0;
}
#endif

// Isolates the lowest set bit, which is the best target: 12 (binary 1100) gives 4.
int64_t BestOf(int64_t targets) {
    return targets & -targets;
}

std::atomic<int64_t>& Forced() {
    static std::atomic<int64_t> forced{0};
    return forced;
}

} // namespace

// The static target is added unconditionally, so the set is never empty, even where
// ProcessorTargets gives 0.
int64_t RunnableVectorTargets() {
    static const int64_t runnable =
        (ProcessorTargets() & kBuiltVectorTargets & (HWY_AVX2 | HWY_SSE4)) | HWY_STATIC_TARGET;
    return runnable;
}

int64_t VectorTarget() {
    const int64_t forced = Forced().load(std::memory_order_relaxed);
    if (forced != 0)
        return forced;
    static const int64_t best = BestOf(RunnableVectorTargets());
    return best;
}

// A value that shares no bit with the runnable set, 0 included, clears the forcing.
void ForceVectorTarget(int64_t target) {
    Forced().store((target & RunnableVectorTargets()) ? BestOf(target) : 0,
                   std::memory_order_relaxed);
}

} // namespace pylo::vector
