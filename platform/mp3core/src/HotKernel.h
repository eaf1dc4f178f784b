#pragma once

// Inner loops that vectorise well are built twice on x86-64, for AVX2 and for
// the baseline, and the loader picks the one the processor supports. The
// sanitizer builds keep the baseline only: the loader makes that choice
// before a sanitizer's run-time is ready for instrumented code.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) &&                             \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define PYLO_HOT_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define PYLO_HOT_KERNEL
#endif
