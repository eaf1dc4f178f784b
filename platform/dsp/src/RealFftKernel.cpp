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
    // Per radix-4 stage, the three turns of every butterfly, each as its real
    // then its imaginary parts.
    const float* stages;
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

// Stores the four outputs of radix-4 butterflies whose elements go out in
// blocks of `stride`: a block of y0, of y1, of y2, of y3, then the next block
// of each. Strides below the lane count are 1 and, with eight lanes, 4.
void StoreBlocks4(V y0, V y1, V y2, V y3, size_t stride, float* out) {
    const Tag d;
    const size_t lanes = hn::Lanes(d);
    if (stride >= lanes) {
        hn::StoreU(y0, d, out);
        hn::StoreU(y1, d, out + stride);
        hn::StoreU(y2, d, out + 2 * stride);
        hn::StoreU(y3, d, out + 3 * stride);
        return;
    }
#if HWY_TARGET != HWY_SCALAR
    if (stride == 1) {
        hn::StoreInterleaved4(y0, y1, y2, y3, d, out);
        return;
    }
    if constexpr (hn::MaxLanes(Tag()) >= 8) {
        // Stride 4 within 8 lanes: the halves alternate.
        hn::StoreU(hn::ConcatLowerLower(d, y1, y0), d, out);
        hn::StoreU(hn::ConcatLowerLower(d, y3, y2), d, out + lanes);
        hn::StoreU(hn::ConcatUpperUpper(d, y1, y0), d, out + 2 * lanes);
        hn::StoreU(hn::ConcatUpperUpper(d, y3, y2), d, out + 3 * lanes);
    }
#endif
}

struct ComplexV {
    V re, im;
};

ComplexV Load(const Complex& x, size_t at) {
    const Tag d;
    return {hn::LoadU(d, x.re + at), hn::LoadU(d, x.im + at)};
}

// (a) times (w re + j w im) with the twiddles at `at` of two tables.
ComplexV Turn(const ComplexV& a, const float* wRe, const float* wIm, size_t at) {
    const Tag d;
    const V wr = hn::LoadU(d, wRe + at);
    const V wi = hn::LoadU(d, wIm + at);
    return {hn::NegMulAdd(a.im, wi, hn::Mul(a.re, wr)), hn::MulAdd(a.re, wi, hn::Mul(a.im, wr))};
}

// One radix-4 stage of the forward transform: butterfly j = q + stride p
// takes elements j + k points/4 and writes q + stride (4p + k), k = 0..3,
// the last three turned by e^(-j 2 pi k p stride / points).
void Radix4Stage(size_t points, size_t stride, const float* w, Complex x, Complex y) {
    const Tag d;
    const size_t lanes = hn::Lanes(d);
    const size_t quarter = points / 4;
    const float* w1r = w;
    const float* w1i = w + quarter;
    const float* w2r = w + 2 * quarter;
    const float* w2i = w + 3 * quarter;
    const float* w3r = w + 4 * quarter;
    const float* w3i = w + 5 * quarter;
    for (size_t j = 0; j < quarter; j += lanes) {
        const ComplexV a = Load(x, j);
        const ComplexV b = Load(x, j + quarter);
        const ComplexV c = Load(x, j + 2 * quarter);
        const ComplexV e = Load(x, j + 3 * quarter);
        const ComplexV t0{hn::Add(a.re, c.re), hn::Add(a.im, c.im)};
        const ComplexV t1{hn::Sub(a.re, c.re), hn::Sub(a.im, c.im)};
        const ComplexV t2{hn::Add(b.re, e.re), hn::Add(b.im, e.im)};
        const ComplexV t3{hn::Sub(b.re, e.re), hn::Sub(b.im, e.im)};
        const ComplexV y0{hn::Add(t0.re, t2.re), hn::Add(t0.im, t2.im)};
        // t1 - j t3 and t1 + j t3.
        const ComplexV u1{hn::Add(t1.re, t3.im), hn::Sub(t1.im, t3.re)};
        const ComplexV u2{hn::Sub(t0.re, t2.re), hn::Sub(t0.im, t2.im)};
        const ComplexV u3{hn::Sub(t1.re, t3.im), hn::Add(t1.im, t3.re)};
        const ComplexV y1 = Turn(u1, w1r, w1i, j);
        const ComplexV y2 = Turn(u2, w2r, w2i, j);
        const ComplexV y3 = Turn(u3, w3r, w3i, j);
        const size_t out = 4 * j - 3 * (j % stride);
        StoreBlocks4(y0.re, y1.re, y2.re, y3.re, stride, y.re + out);
        StoreBlocks4(y0.im, y1.im, y2.im, y3.im, stride, y.im + out);
    }
}

// The last stage when the size is an odd power of two: pairs j and
// j + points/2 (stride points/2, so no turn) into j and j + stride.
void Radix2LastStage(size_t points, Complex x, Complex y) {
    const Tag d;
    const size_t lanes = hn::Lanes(d);
    const size_t half = points / 2;
    for (size_t j = 0; j < half; j += lanes) {
        const ComplexV a = Load(x, j);
        const ComplexV b = Load(x, j + half);
        hn::StoreU(hn::Add(a.re, b.re), d, y.re + j);
        hn::StoreU(hn::Add(a.im, b.im), d, y.im + j);
        hn::StoreU(hn::Sub(a.re, b.re), d, y.re + j + half);
        hn::StoreU(hn::Sub(a.im, b.im), d, y.im + j + half);
    }
}

// Forward complex transform of `points` elements from x, y as scratch;
// returns where the result ended up.
Complex ComplexForward(size_t points, const float* stages, Complex x, Complex y) {
    size_t stride = 1;
    for (; stride * 4 <= points; stride *= 4) {
        Radix4Stage(points, stride, stages, x, y);
        stages += 6 * (points / 4);
        std::swap(x, y);
    }
    if (stride < points) {
        Radix2LastStage(points, x, y);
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
    const Complex z = ComplexForward(half, t.stages, a, b);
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
    const Complex z = ComplexForward(half, t.stages, a, b);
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
    // Butterfly j = q + stride p of a radix-4 stage of the half-size transform
    // turns its output k by e^(-j 2 pi k p stride / half).
    const size_t quarter = half / 4;
    for (size_t stride = 1; stride * 4 <= half; stride *= 4)
        for (size_t k = 1; k <= 3; ++k) {
            std::vector<float> re(quarter), im(quarter);
            for (size_t j = 0; j < quarter; ++j)
                twiddle((k * (j / stride) * stride) % half, half, re[j], im[j]);
            stages_.insert(stages_.end(), re.begin(), re.end());
            stages_.insert(stages_.end(), im.begin(), im.end());
        }
    scratch_.assign(2 * size, 0.0f);
}

void RealFftKernel::Forward(const float* time, float* re, float* im) {
    const kernel::Tables t{size_, splitRe_.data(), splitIm_.data(), stages_.data()};
    PYLO_VECTOR_DISPATCH(Forward)(t, scratch_.data(), time, re, im);
}

void RealFftKernel::Inverse(const float* re, const float* im, float* time) {
    const kernel::Tables t{size_, splitRe_.data(), splitIm_.data(), stages_.data()};
    PYLO_VECTOR_DISPATCH(Inverse)(t, scratch_.data(), re, im, time);
}

} // namespace pylo::dsp
#endif
