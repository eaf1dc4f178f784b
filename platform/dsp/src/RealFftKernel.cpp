// Compiled once per vector target; the best one the processor runs is used.
#include "RealFftKernel.h"

#include "pylo/vector/VectorTarget.h"

#include <cmath>
#include <utility>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "RealFftKernel.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#ifndef PYLO_DSP_REAL_FFT_KERNEL_SHARED
#define PYLO_DSP_REAL_FFT_KERNEL_SHARED
namespace pylo::dsp::kernel {

// Split-format complex data.
struct Complex {
    float* re;
    float* im;
};

// Everything one transform reads: its size and tables.
struct Tables {
    size_t size;
    const float* splitRe;
    const float* splitIm;
    const float* stageRe;
    const float* stageIm;
};

// The kernels stay within this many lanes, so that the stages' small-stride
// interleaves have a fixed set of cases.
constexpr size_t kMaxLanes = 8;

} // namespace pylo::dsp::kernel
#endif

HWY_BEFORE_NAMESPACE();
namespace pylo::dsp {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using kernel::Complex;
using kernel::Tables;
using Tag = hn::CappedTag<float, kernel::kMaxLanes>;
using V = hn::Vec<Tag>;

// Stores two vectors of butterfly outputs whose elements go out in blocks of
// `stride` alternating between them: y0 block, y1 block, ...
void StoreBlocks(V y0, V y1, size_t stride, float* out) {
    const Tag d;
    const size_t lanes = hn::Lanes(d);
    if (stride >= lanes) {
        hn::StoreU(y0, d, out);
        hn::StoreU(y1, d, out + stride);
        return;
    }
#if HWY_TARGET != HWY_SCALAR
    if constexpr (hn::MaxLanes(Tag()) >= 2) {
        if (stride == 1) {
            hn::StoreInterleaved2(y0, y1, d, out);
            return;
        }
    }
    if constexpr (hn::MaxLanes(Tag()) >= 4) {
        if (stride == 2) {
            const hn::Repartition<double, Tag> d64;
            hn::StoreInterleaved2(hn::BitCast(d64, y0), hn::BitCast(d64, y1), d64,
                                  reinterpret_cast<double*>(out));
            return;
        }
    }
    if constexpr (hn::MaxLanes(Tag()) >= 8) {
        // Stride 4 within 8 lanes: the halves alternate.
        hn::StoreU(hn::ConcatLowerLower(d, y1, y0), d, out);
        hn::StoreU(hn::ConcatUpperUpper(d, y1, y0), d, out + lanes);
    }
#endif
}

// Forward complex transform of `points` elements from x, y as scratch;
// returns where the result ended up.
Complex ComplexForward(size_t points, const float* stageRe, const float* stageIm, Complex x,
                       Complex y) {
    const Tag d;
    const size_t lanes = hn::Lanes(d);
    const size_t half = points / 2;
    for (size_t stride = 1; stride < points; stride *= 2) {
        for (size_t j = 0; j < half; j += lanes) {
            const V ar = hn::LoadU(d, x.re + j);
            const V ai = hn::LoadU(d, x.im + j);
            const V br = hn::LoadU(d, x.re + j + half);
            const V bi = hn::LoadU(d, x.im + j + half);
            const V wr = hn::LoadU(d, stageRe + j);
            const V wi = hn::LoadU(d, stageIm + j);
            const V dr = hn::Sub(ar, br);
            const V di = hn::Sub(ai, bi);
            // Element j = q + stride p goes to q + 2 stride p and that plus stride.
            const size_t out = 2 * j - (j % stride);
            StoreBlocks(hn::Add(ar, br), hn::NegMulAdd(di, wi, hn::Mul(dr, wr)), stride,
                        y.re + out);
            StoreBlocks(hn::Add(ai, bi), hn::MulAdd(dr, wi, hn::Mul(di, wr)), stride, y.im + out);
        }
        stageRe += half;
        stageIm += half;
        std::swap(x, y);
    }
    return x;
}

// Output bin k from the half-size spectrum z: bins k and half - k combined.
struct SplitInput {
    V ar, ai, br, bi, wr, wi;
};

void SplitForward(const SplitInput& s, V& xr, V& xi) {
    const Tag d;
    const V h = hn::Set(d, 0.5f);
    const V er = hn::Mul(hn::Add(s.ar, s.br), h);
    const V ei = hn::Mul(hn::Add(s.ai, s.bi), h);
    const V dr = hn::Mul(hn::Sub(s.ar, s.br), h);
    const V di = hn::Mul(hn::Sub(s.ai, s.bi), h);
    xr = hn::MulAdd(s.wr, di, hn::MulAdd(s.wi, dr, er));
    xi = hn::NegMulAdd(s.wr, dr, hn::MulAdd(s.wi, di, ei));
}

void Forward(const Tables& t, float* scratch, const float* time, float* re, float* im) {
    const Tag d;
    const size_t lanes = hn::Lanes(d);
    const size_t half = t.size / 2;
    Complex a{scratch, scratch + half};
    Complex b{scratch + 2 * half, scratch + 3 * half};
    for (size_t n = 0; n < half; n += lanes) {
        V even, odd;
        hn::LoadInterleaved2(d, time + 2 * n, even, odd);
        hn::StoreU(even, d, a.re + n);
        hn::StoreU(odd, d, a.im + n);
    }
    const Complex z = ComplexForward(half, t.stageRe, t.stageIm, a, b);
    // Bins 0 and half: the sum and difference of the first element's parts.
    re[0] = z.re[0] + z.im[0];
    re[half] = z.re[0] - z.im[0];
    im[0] = 0.0f;
    im[half] = 0.0f;
    size_t k = 1;
    for (; k + lanes <= half; k += lanes) {
        const size_t mirror = half - k - lanes + 1;
        SplitInput s{hn::LoadU(d, z.re + k),
                     hn::LoadU(d, z.im + k),
                     hn::Reverse(d, hn::LoadU(d, z.re + mirror)),
                     hn::Neg(hn::Reverse(d, hn::LoadU(d, z.im + mirror))),
                     hn::LoadU(d, t.splitRe + k),
                     hn::LoadU(d, t.splitIm + k)};
        V xr, xi;
        SplitForward(s, xr, xi);
        hn::StoreU(xr, d, re + k);
        hn::StoreU(xi, d, im + k);
    }
    for (; k < half; ++k) {
        const float ar = z.re[k], ai = z.im[k], br = z.re[half - k], bi = -z.im[half - k];
        const float er = 0.5f * (ar + br), ei = 0.5f * (ai + bi);
        const float dr = 0.5f * (ar - br), di = 0.5f * (ai - bi);
        const float wr = t.splitRe[k], wi = t.splitIm[k];
        re[k] = er + wr * di + wi * dr;
        im[k] = ei - wr * dr + wi * di;
    }
}

void Inverse(const Tables& t, float* scratch, const float* re, const float* im, float* time) {
    const Tag d;
    const size_t lanes = hn::Lanes(d);
    const size_t half = t.size / 2;
    Complex a{scratch, scratch + half};
    Complex b{scratch + 2 * half, scratch + 3 * half};
    // The half-size spectrum, conjugated so that the forward transform inverts
    // it: Z = E + jO with E, O the spectra of the even and odd samples.
    const V h = hn::Set(d, 0.5f);
    {
        // Bin 0 pairs with bin half; their imaginary parts count as 0.
        const float er = 0.5f * (re[0] + re[half]);
        const float dr = 0.5f * (re[0] - re[half]);
        a.re[0] = er;
        a.im[0] = -dr;
    }
    size_t k = 1;
    for (; k + lanes <= half; k += lanes) {
        const size_t mirror = half - k - lanes + 1;
        const V ar = hn::LoadU(d, re + k);
        const V ai = hn::LoadU(d, im + k);
        const V br = hn::Reverse(d, hn::LoadU(d, re + mirror));
        const V bi = hn::Neg(hn::Reverse(d, hn::LoadU(d, im + mirror)));
        const V wr = hn::LoadU(d, t.splitRe + k);
        const V wi = hn::LoadU(d, t.splitIm + k);
        const V er = hn::Mul(hn::Add(ar, br), h);
        const V ei = hn::Mul(hn::Add(ai, bi), h);
        const V dr = hn::Mul(hn::Sub(ar, br), h);
        const V di = hn::Mul(hn::Sub(ai, bi), h);
        const V orr = hn::MulAdd(dr, wr, hn::Mul(di, wi));
        const V oi = hn::NegMulAdd(dr, wi, hn::Mul(di, wr));
        hn::StoreU(hn::Sub(er, oi), d, a.re + k);
        hn::StoreU(hn::Neg(hn::Add(ei, orr)), d, a.im + k);
    }
    for (; k < half; ++k) {
        const float ar = re[k], ai = im[k], br = re[half - k], bi = -im[half - k];
        const float er = 0.5f * (ar + br), ei = 0.5f * (ai + bi);
        const float dr = 0.5f * (ar - br), di = 0.5f * (ai - bi);
        const float wr = t.splitRe[k], wi = t.splitIm[k];
        const float orr = dr * wr + di * wi, oi = di * wr - dr * wi;
        a.re[k] = er - oi;
        a.im[k] = -(ei + orr);
    }
    const Complex z = ComplexForward(half, t.stageRe, t.stageIm, a, b);
    const V scale = hn::Set(d, 1.0f / static_cast<float>(half));
    const V negScale = hn::Neg(scale);
    for (size_t n = 0; n < half; n += lanes)
        hn::StoreInterleaved2(hn::Mul(hn::LoadU(d, z.re + n), scale),
                              hn::Mul(hn::LoadU(d, z.im + n), negScale), d, time + 2 * n);
}

} // namespace HWY_NAMESPACE
} // namespace pylo::dsp
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pylo::dsp {
RealFftKernel::RealFftKernel(size_t size) : size_(size) {
    const size_t half = size / 2;
    const double pi = std::acos(-1.0);
    auto twiddle = [&](size_t k, size_t n, float& re, float& im) {
        const double phase = -2.0 * pi * static_cast<double>(k) / static_cast<double>(n);
        re = static_cast<float>(std::cos(phase));
        im = static_cast<float>(std::sin(phase));
    };
    splitRe_.resize(half);
    splitIm_.resize(half);
    for (size_t k = 0; k < half; ++k)
        twiddle(k, size, splitRe_[k], splitIm_[k]);
    // Butterfly j = q + stride p of a stage of the half-size transform turns
    // by e^(-j 2 pi p stride / half).
    for (size_t stride = 1; stride < half; stride *= 2)
        for (size_t j = 0; j < half / 2; ++j) {
            float re = 0.0f, im = 0.0f;
            twiddle((j / stride) * stride, half, re, im);
            stageRe_.push_back(re);
            stageIm_.push_back(im);
        }
    scratch_.assign(2 * size, 0.0f);
}

void RealFftKernel::Forward(const float* time, float* re, float* im) {
    const kernel::Tables t{size_, splitRe_.data(), splitIm_.data(), stageRe_.data(),
                           stageIm_.data()};
    PYLO_VECTOR_DISPATCH(Forward)(t, scratch_.data(), time, re, im);
}

void RealFftKernel::Inverse(const float* re, const float* im, float* time) {
    const kernel::Tables t{size_, splitRe_.data(), splitIm_.data(), stageRe_.data(),
                           stageIm_.data()};
    PYLO_VECTOR_DISPATCH(Inverse)(t, scratch_.data(), re, im, time);
}

} // namespace pylo::dsp
#endif
