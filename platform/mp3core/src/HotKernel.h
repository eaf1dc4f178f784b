#pragma once

// Inner loops that vectorise well are built twice on x86-64, for AVX2 and for
// the baseline, and the loader picks the one the processor supports.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) &&                             \
    !defined(__SANITIZE_ADDRESS__)
#define PYLO_HOT_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define PYLO_HOT_KERNEL
#endif
