// Compiled once per vector target for the per-bin part of the stationarity;
// the best target the processor runs is used.
#include "ErbPartitionLayout.h"

#include "pylo/vector/VectorTarget.h"

#include <algorithm>
#include <cmath>

#undef HWY_TARGET_INCLUDE
// Highway includes this file again for each vector target, so the name must match the file. The
// include guard around Bins keeps that struct defined once, and HWY_ONCE does the same for the
// plain functions at the end.
#define HWY_TARGET_INCLUDE "ErbPartitionLayout.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#ifndef MP3SDEC_STATIONARITY_BINS
#define MP3SDEC_STATIONARITY_BINS
namespace mp3sdec::stationarity {

// One call's bins: the two spectra, the smoothed powers and cross-spectrum
// they update, and per bin the power-weighted coherence and the power.
struct Bins {
    size_t count;
    // Weight of the new value in the smoothing; the old state keeps 1 - a.
    float a;
    const float* xRe;
    const float* xIm;
    const float* yRe;
    const float* yIm;
    // These four arrays are read and updated in place and carry the history between calls;
    // `weighted` and `power` are only written. Every array must hold at least `count` values.
    float* previous;
    float* current;
    float* crossRe;
    float* crossIm;
    float* weighted;
    float* power;
};

} // namespace mp3sdec::stationarity
#endif

HWY_BEFORE_NAMESPACE();
namespace mp3sdec {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Runs whole vectors of at most 8 floats and leaves the rest to the scalar loop below. With 21
// bins and 8 lanes, bins 0 to 15 go through the vector loop and 16 to 20 through the scalar one.
void StationarityBins(const stationarity::Bins& b) {
    const hn::CappedTag<float, 8> d;
    using V = hn::Vec<decltype(d)>;
    const size_t lanes = hn::Lanes(d);
    const V a = hn::Set(d, b.a);
    const V keep = hn::Set(d, 1.0f - b.a);
    const V tiny = hn::Set(d, 1e-20f);
    // Updates the state in memory and returns the new value. With a = 0.25, a state of 4 and a
    // value of 8 it stores 0.75 * 4 + 0.25 * 8 = 5.
    const auto smooth = [&](float* state, V value) {
        const V s = hn::MulAdd(keep, hn::LoadU(d, state), hn::Mul(a, value));
        hn::StoreU(s, d, state);
        return s;
    };
    size_t k = 0;
    for (; k + lanes <= b.count; k += lanes) {
        const V xr = hn::LoadU(d, b.xRe + k);
        const V xi = hn::LoadU(d, b.xIm + k);
        const V yr = hn::LoadU(d, b.yRe + k);
        const V yi = hn::LoadU(d, b.yIm + k);
        const V px = hn::MulAdd(xr, xr, hn::Mul(xi, xi));
        const V py = hn::MulAdd(yr, yr, hn::Mul(yi, yi));
        const V previous = smooth(b.previous + k, px);
        const V current = smooth(b.current + k, py);
        const V cr = smooth(b.crossRe + k, hn::MulAdd(xr, yr, hn::Mul(xi, yi)));
        // NegMulAdd subtracts the product of its first two arguments from the third, giving xi *
        // yr - xr * yi, the imaginary part of X times the conjugate of Y.
        const V ci = smooth(b.crossIm + k, hn::NegMulAdd(xr, yi, hn::Mul(xi, yr)));
        // Dividing by the larger of the two powers makes a level change count as well as a phase
        // change: a steady X = 1 and Y = 2 give 2 / 4 = 0.5. The tiny term keeps the divisor above
        // zero.
        const V gamma = hn::Div(hn::Sqrt(hn::MulAdd(cr, cr, hn::MulAdd(ci, ci, tiny))),
                                hn::Add(hn::Max(previous, current), tiny));
        const V sum = hn::Add(px, py);
        hn::StoreU(hn::Mul(gamma, sum), d, b.weighted + k);
        hn::StoreU(sum, d, b.power + k);
    }
    // Same formulas as the vector loop, one bin at a time; a change to one has to be made in both,
    // or the last bins would behave differently.
    const float keepS = 1.0f - b.a;
    for (; k < b.count; ++k) {
        const float px = b.xRe[k] * b.xRe[k] + b.xIm[k] * b.xIm[k];
        const float py = b.yRe[k] * b.yRe[k] + b.yIm[k] * b.yIm[k];
        b.previous[k] = keepS * b.previous[k] + b.a * px;
        b.current[k] = keepS * b.current[k] + b.a * py;
        b.crossRe[k] = keepS * b.crossRe[k] + b.a * (b.xRe[k] * b.yRe[k] + b.xIm[k] * b.yIm[k]);
        b.crossIm[k] = keepS * b.crossIm[k] + b.a * (b.xIm[k] * b.yRe[k] - b.xRe[k] * b.yIm[k]);
        const float gamma =
            std::sqrt(b.crossRe[k] * b.crossRe[k] + b.crossIm[k] * b.crossIm[k] + 1e-20f) /
            (std::max(b.previous[k], b.current[k]) + 1e-20f);
        b.weighted[k] = gamma * (px + py);
        b.power[k] = px + py;
    }
}

} // namespace HWY_NAMESPACE
} // namespace mp3sdec
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace mp3sdec {

bool BuildErbPartitionLayout(int sampleRate, int size, float width, ErbPartitionLayout& layout) {
    pylo::dsp::ErbPartitionSettings settings;
    settings.sampleRate = sampleRate;
    settings.size = size;
    settings.widthErb = width;
    settings.startHz = 200.0f;
    settings.minWidth = 1;
    settings.smoothWindows = true;
    settings.room = kPartitionRoom;
    return pylo::dsp::BuildErbPartitionLayout(settings, layout);
}

void DownmixStationarity(const ErbPartitionLayout& layout, float a, const float* xRe,
                         const float* xIm, const float* yRe, const float* yIm,
                         StationarityState& state, float* stationarity) {
    // Only the bins up to the end of the last partition are processed. The two working arrays are
    // sized here, but the four smoothed arrays are not, so the caller must have built the state
    // with at least this many bins.
    const int bins = layout.count > 0 ? layout.End(layout.count - 1) : 0;
    state.weighted.resize(static_cast<size_t>(bins));
    state.power.resize(static_cast<size_t>(bins));
    // Bin by bin first, then the sums per partition.
    const stationarity::Bins b{static_cast<size_t>(bins),
                               a,
                               xRe,
                               xIm,
                               yRe,
                               yIm,
                               state.previousPower.data(),
                               state.currentPower.data(),
                               state.crossRe.data(),
                               state.crossIm.data(),
                               state.weighted.data(),
                               state.power.data()};
    PYLO_VECTOR_DISPATCH(StationarityBins)(b);
    for (int p = 0; p < layout.count; ++p) {
        float num = 0.0f;
        float den = 0.0f;
        for (int k = layout.Begin(p); k < layout.End(p); ++k) {
            num += b.weighted[k];
            den += b.power[k];
        }
        // Louder bins weigh more: coherence 1 at power 3 and 0.5 at power 1 give 3.5 / 4 = 0.875.
        // A partition without power gives 1e-20 / 1e-20 = 1, so silence counts as stationary.
        stationarity[p] = (num + 1e-20f) / (den + 1e-20f);
    }
}

} // namespace mp3sdec
#endif
