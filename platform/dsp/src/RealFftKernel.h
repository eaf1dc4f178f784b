#pragma once
#include <cstddef>
#include <vector>

namespace pylo::dsp {

// Vector kernels of the real transform for power-of-two sizes: a complex
// transform of half the size (radix 4, Stockham order, so no bit reversal) with the
// even/odd split of a real signal around it. Same scaling and bin layout as
// RealFft.
class RealFftKernel {
  public:
    // Sizes the kernels serve: powers of two from kMinSize on.
    static constexpr size_t kMinSize = 64;
    static bool Serves(size_t size) { return size >= kMinSize && (size & (size - 1)) == 0; }

    explicit RealFftKernel(size_t size);

    void Forward(const float* time, float* re, float* im);
    void Inverse(const float* re, const float* im, float* time);

  private:
    size_t size_;
    // e^(-j 2 pi k / size) for k = 0..size/2 - 1.
    std::vector<float> splitRe_, splitIm_;
    // Per radix-4 stage of the half-size transform, the turns of every
    // butterfly in the order the stage runs them.
    std::vector<float> stages_;
    std::vector<float> scratch_;
};

} // namespace pylo::dsp
