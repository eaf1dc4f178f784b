#pragma once
#include <cstddef>
#include <vector>

namespace pylo::dsp {

// Analysis and synthesis window of a transform of `size` points moved by `hop`
// (hop < size < 2 hop): sine rise over size - hop points, flat top of
// 2 hop - size points, sine fall. The squares of two windows one hop apart sum
// to 1 where they overlap, so windowing before the transform and after the
// inverse reconstructs the input.
std::vector<float> BuildFlatTopWindow(size_t size, size_t hop);

} // namespace pylo::dsp
