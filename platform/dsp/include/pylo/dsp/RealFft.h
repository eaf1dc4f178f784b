#pragma once
#include <cstddef>
#include <memory>

namespace pylo::dsp {

// Real discrete Fourier transform of an even size N over the packaged real
// FFT. Forward: X[k] = sum x[n] e^(-j 2 pi k n / N) for k = 0..N/2, unscaled,
// real and imaginary parts in separate arrays (the imaginary parts of bins 0
// and N/2 are 0). Inverse: the 1/N-scaled transform back, so that Forward
// followed by Inverse returns the input.
class RealFft {
  public:
    explicit RealFft(size_t size);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    size_t Size() const { return size_; }
    size_t Bins() const { return size_ / 2 + 1; }

    // time: Size() samples; re, im: Bins() values each.
    void Forward(const float* time, float* re, float* im);
    // re, im: Bins() values (the imaginary parts of bins 0 and N/2 are ignored);
    // time: Size() samples out.
    void Inverse(const float* re, const float* im, float* time);

  private:
    struct Plans;
    size_t size_;
    std::unique_ptr<Plans> plans_;
};

} // namespace pylo::dsp
