/*
 * Transforms an even number of real samples to separate real and imaginary bins, unscaled, and
 * back with a scale of 1/size. The constructor picks either the vector kernel or a pair of package
 * plans, and both directions branch on whether the kernel exists. Each call writes work buffers
 * owned by the object, so one object can run only one transform at a time.
 */
#include "pylo/dsp/RealFft.h"

#include "RealFftKernel.h"

#include <kiss_fftr.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace pylo::dsp {

// Powers of two run on our vector kernels; other even sizes on the package.
struct RealFft::Plans {
    // Set only for sizes the kernel serves; the plans then stay null and the buffers empty.
    std::unique_ptr<RealFftKernel> kernel;
    kiss_fftr_cfg forward = nullptr;
    kiss_fftr_cfg inverse = nullptr;
    std::vector<kiss_fft_cpx> spectrum;
    std::vector<kiss_fft_scalar> time;

    ~Plans() {
        kiss_fftr_free(forward);
        kiss_fftr_free(inverse);
    }
};

RealFft::RealFft(size_t size) : size_(size), plans_(std::make_unique<Plans>()) {
    if (size < 2 || size % 2 != 0)
        throw std::invalid_argument("real FFT size must be even");
    if (RealFftKernel::Serves(size)) {
        plans_->kernel = std::make_unique<RealFftKernel>(size);
        return;
    }
    plans_->forward = kiss_fftr_alloc(static_cast<int>(size), 0, nullptr, nullptr);
    plans_->inverse = kiss_fftr_alloc(static_cast<int>(size), 1, nullptr, nullptr);
    // If only one plan was made, the throw still frees it, since plans_ is already a complete
    // member.
    if (!plans_->forward || !plans_->inverse)
        throw std::bad_alloc();
    plans_->spectrum.resize(Bins());
    plans_->time.resize(size);
}

RealFft::~RealFft() = default;

void RealFft::Forward(const float* time, float* re, float* im) {
    if (plans_->kernel) {
        plans_->kernel->Forward(time, re, im);
        return;
    }
    for (size_t i = 0; i < size_; ++i)
        plans_->time[i] = time[i];
    kiss_fftr(plans_->forward, plans_->time.data(), plans_->spectrum.data());
    for (size_t k = 0; k < Bins(); ++k) {
        re[k] = plans_->spectrum[k].r;
        im[k] = plans_->spectrum[k].i;
    }
    im[0] = 0.0f;
    im[Bins() - 1] = 0.0f;
}

void RealFft::Inverse(const float* re, const float* im, float* time) {
    if (plans_->kernel) {
        plans_->kernel->Inverse(re, im, time);
        return;
    }
    for (size_t k = 0; k < Bins(); ++k) {
        plans_->spectrum[k].r = re[k];
        plans_->spectrum[k].i = im[k];
    }
    // The edge bins of a real signal have no imaginary part, so the caller's values there are
    // dropped, in the copy only.
    plans_->spectrum[0].i = 0.0f;
    plans_->spectrum[Bins() - 1].i = 0.0f;
    kiss_fftri(plans_->inverse, plans_->spectrum.data(), plans_->time.data());
    // The package scales neither direction, so a round trip at size 96 comes back 96 times too
    // large without this.
    const float scale = 1.0f / static_cast<float>(size_);
    for (size_t i = 0; i < size_; ++i)
        time[i] = plans_->time[i] * scale;
}

} // namespace pylo::dsp
