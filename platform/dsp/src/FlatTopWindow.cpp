/*
 * Builds a window of ones whose first and last size - hop samples are sine ramps, so that where
 * two windows placed hop apart overlap, the squares of their weights sum to 1.
 */
#include "pylo/dsp/FlatTopWindow.h"

#include <cmath>

namespace pylo::dsp {

std::vector<float> BuildFlatTopWindow(size_t size, size_t hop) {
    constexpr double kPi = 3.141592654;
    std::vector<float> w(size, 1.0f);
    if (hop >= size || 2 * hop <= size)
        return w;
    const size_t ramp = size - hop;
    const double period = 2.0 * static_cast<double>(ramp);
    for (size_t i = 0; i < ramp; ++i)
        w[i] = static_cast<float>(std::sin(kPi * static_cast<double>(i) / period));
    // Starts a quarter period in, so the fall is the cosine of the rise: size 8 and hop 6 give 0,
    // 0.707 at the front and 1, 0.707 at the end.
    for (size_t i = hop; i < size; ++i)
        w[i] =
            static_cast<float>(std::sin(kPi * static_cast<double>(i - (size - 2 * ramp)) / period));
    return w;
}

} // namespace pylo::dsp
