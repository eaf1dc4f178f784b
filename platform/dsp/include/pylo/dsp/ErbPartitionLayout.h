#pragma once
#include <cstddef>
#include <vector>

namespace pylo::dsp {

// Points of one partition's resampled window, which bounds a partition to
// (kErbWindowPoints - 1) / 2 bins.
constexpr int kErbWindowPoints = 400;

// How a partition of the bins of a real transform is laid on the ERB scale.
struct ErbPartitionSettings {
    int sampleRate = 0;
    int size = 0;          // transform points; the spectrum has size / 2 + 1 bins
    float widthErb = 0.0f; // step between partition ends, in ERB
    float startHz = 200.0f;
    int minWidth = 1; // bins
    bool smoothWindows = true;
    int room = 0; // partitions held; a layout that needs the last of these fails
};

// Where one partition's window lies: its first bin, its bin count and the
// start of its values in the window table.
struct PartitionSpan {
    int first = 0;
    int count = 0;
    int offset = 0;
};

// Spectral partitions on the ERB scale, each a nominal bin range [end of the
// one before, end) and a window over the bins; with smooth windows a wider
// sine-squared window, else the nominal range with weight 1. At every bin the
// windows that cover it sum to 1.
struct ErbPartitionLayout {
    int count = 0;
    std::vector<int> endBins;
    std::vector<PartitionSpan> spans;
    std::vector<float> windows;

    int Begin(int p) const { return p == 0 ? 0 : endBins[static_cast<size_t>(p) - 1]; }
    int End(int p) const { return endBins[static_cast<size_t>(p)]; }
};

// Lays the partitions into `endBins` and `spans` (room for settings.room
// entries each) and, with `windows` (room for the returned length), fills the
// window table. Returns the window table length, 0 when the layout fails: the
// room runs out, a partition is too wide for the window buffer, or the sizes
// make no spectrum.
size_t BuildErbPartitions(const ErbPartitionSettings& settings, int& count, int* endBins,
                          PartitionSpan* spans, float* windows);

// Both passes of BuildErbPartitions; false when the layout fails.
bool BuildErbPartitionLayout(const ErbPartitionSettings& settings, ErbPartitionLayout& layout);

// Mean of per-bin values over each partition's nominal bins, summed in double
// precision.
void PartitionMean(const ErbPartitionLayout& layout, const float* values, float* means);

// re^2 + im^2 of `bins` bins.
void BinPower(int bins, const float* re, const float* im, float* power);

// Mean power re^2 + im^2 over each partition's nominal bins, summed in double
// precision.
void PartitionPower(const ErbPartitionLayout& layout, const float* re, const float* im,
                    float* power);

// Spreads one gain per partition over the bins through the windows and
// applies it to the spectrum (re, im) into (outRe, outIm); `bins` values each.
void SpreadPartitionGains(const ErbPartitionLayout& layout, int bins, const float* gains,
                          const float* re, const float* im, float* outRe, float* outIm);

} // namespace pylo::dsp
