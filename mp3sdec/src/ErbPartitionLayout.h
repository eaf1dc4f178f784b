#pragma once
#include "pylo/dsp/ErbPartitionLayout.h"

#include <cstddef>
#include <vector>

namespace mp3sdec {

// Room for partitions; a layout that needs the last of these fails.
constexpr int kPartitionRoom = 60;

using pylo::dsp::ErbPartitionLayout;
using pylo::dsp::PartitionPower;
using pylo::dsp::PartitionSpan;
using pylo::dsp::SpreadPartitionGains;

// The upmix partitions for a transform of `size` points at `sampleRate`, each
// `width` ERB wide from 200 Hz on, with smooth windows; false when the layout
// fails (a 60th partition, a partition too wide for the window buffer, or
// sizes that make no spectrum).
bool BuildErbPartitionLayout(int sampleRate, int size, float width, ErbPartitionLayout& layout);

// Per-bin smoothed state of the stationarity measure, kept by the caller.
struct StationarityState {
    std::vector<float> previousPower, currentPower, crossRe, crossIm;
    // Per-bin working values of one call.
    std::vector<float> weighted, power;
    explicit StationarityState(size_t bins = 0)
        : previousPower(bins, 1e-10f), currentPower(bins, 1e-10f), crossRe(bins, 1e-10f),
          crossIm(bins, 1e-10f), weighted(bins), power(bins) {}
};

// Power-weighted mean of the normalised cross-spectrum of the previous (x) and
// the current (y) sum spectrum per partition, with smoothing coefficient a.
void DownmixStationarity(const ErbPartitionLayout& layout, float a, const float* xRe,
                         const float* xIm, const float* yRe, const float* yIm,
                         StationarityState& state, float* stationarity);

} // namespace mp3sdec
