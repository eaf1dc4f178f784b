#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace mp3sdec {

// Room for partitions; a layout that needs the last of these fails.
constexpr int kPartitionRoom = 60;
// Points of one partition's resampled window, which bounds a partition to
// (kWindowPoints - 1) / 2 bins.
constexpr int kWindowPoints = 400;

// Where one partition's smooth window lies: its first bin, its bin count and
// the start of its values in the window table.
struct PartitionSpan {
    int first = 0;
    int count = 0;
    int offset = 0;
};

// Spectral partitions on the ERB scale, each a nominal bin range [end of the
// one before, end) and a wider sine-squared window; at every bin the windows
// that cover it sum to 1.
struct ErbPartitionLayout {
    int count = 0;
    std::array<int, kPartitionRoom> endBins{};
    std::array<PartitionSpan, kPartitionRoom> spans{};
    std::vector<float> windows;

    int Begin(int p) const { return p == 0 ? 0 : endBins[static_cast<size_t>(p) - 1]; }
    int End(int p) const { return endBins[static_cast<size_t>(p)]; }
};

// Lays the partitions for a transform of `size` points at `sampleRate` with
// partitions `width` ERB wide, and with `windows` (room for the returned
// length) fills the window table. Returns the window table length, 0 when the
// layout fails: a 60th partition, a partition too wide for the window buffer,
// or sizes that make no spectrum.
size_t BuildErbPartitions(int sampleRate, int size, float width, int& count, int* endBins,
                          PartitionSpan* spans, float* windows);

// Both passes of BuildErbPartitions; false when the layout fails.
bool BuildErbPartitionLayout(int sampleRate, int size, float width, ErbPartitionLayout& layout);

// Mean power re^2 + im^2 over each partition's nominal bins.
void PartitionPower(const ErbPartitionLayout& layout, const float* re, const float* im,
                    float* power);

// Per-bin smoothed state of the stationarity measure, kept by the caller.
struct StationarityState {
    std::vector<float> previousPower, currentPower, crossRe, crossIm;
    explicit StationarityState(size_t bins = 0)
        : previousPower(bins, 1e-10f), currentPower(bins, 1e-10f), crossRe(bins, 1e-10f),
          crossIm(bins, 1e-10f) {}
};

// Power-weighted mean of the normalised cross-spectrum of the previous (x) and
// the current (y) sum spectrum per partition, with smoothing coefficient a.
void DownmixStationarity(const ErbPartitionLayout& layout, float a, const float* xRe,
                         const float* xIm, const float* yRe, const float* yIm,
                         StationarityState& state, float* stationarity);

// Spreads one gain per partition over the bins through the windows and
// applies it to the spectrum (re, im) into (outRe, outIm); `bins` values each.
void SpreadPartitionGains(const ErbPartitionLayout& layout, int bins, const float* gains,
                          const float* re, const float* im, float* outRe, float* outIm);

} // namespace mp3sdec
