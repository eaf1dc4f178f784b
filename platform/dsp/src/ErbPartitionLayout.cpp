/*
 * Cuts a transform's bins into partitions that step along the ERB scale and averages values over
 * them. LayPartitions fixes the nominal end bins; BuildErbPartitions then gives each partition a
 * span and, if asked, window values. BuildErbPartitionLayout calls it twice, first without a table
 * to learn the length and then with one to fill it, so both passes must lay the same spans. The
 * averages use the nominal ranges and ignore the windows.
 */
#include "pylo/dsp/ErbPartitionLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pylo::dsp {
namespace {

constexpr double kPi = 3.141592654;
constexpr int kPrototypeSize = 20000;

double FrequencyOfErb(double erb) {
    return (std::pow(10.0, erb / 21.4) - 1.0) / 0.00437;
}

float ErbOfFrequency(float hz) {
    return 21.4f * std::log10(0.00437f * hz + 1.0f);
}

// Lays the nominal ranges; false when the room runs out.
bool LayPartitions(const ErbPartitionSettings& s, int& count, int* endBins) {
    const int bins = s.size / 2 + 1;
    // The first end aims at least one step up the scale, however low startHz is.
    double e = std::max(ErbOfFrequency(s.startHz), s.widthErb);
    int endPrevious = 0;
    int widthPrevious = 0;
    count = 0;
    for (;;) {
        const double fe = FrequencyOfErb(e);
        // Starting one past the previous end keeps every partition non-empty. The loop then widens
        // it until the bin frequency, cut to whole Hz, reaches the target and the width is below
        // neither minWidth nor widthPrevious. The end of the spectrum stops it sooner, so the last
        // partition may be narrower.
        int end = endPrevious + 1;
        // Past the last bin the partition is cut there anyway.
        while (end < bins && (static_cast<double>(int64_t{s.sampleRate} * end / s.size) < fe ||
                              end - endPrevious < s.minWidth || end - endPrevious < widthPrevious))
            ++end;
        widthPrevious = end - endPrevious;
        // The second partition only has to be as wide as one step at 0 Hz.
        if (count == 0)
            widthPrevious =
                static_cast<int>(FrequencyOfErb(s.widthErb) * s.size / s.sampleRate + 0.5);
        endBins[count] = std::min(end, bins);
        endPrevious = end;
        e += s.widthErb;
        // Counting comes before the end test, so a layout that fills the room is refused: a room
        // of 32 allows 31 partitions.
        if (++count == s.room)
            return false;
        if (end >= bins)
            return true;
    }
}

std::vector<float> SineSquaredPrototype() {
    std::vector<float> prototype(kPrototypeSize, 0.0f);
    for (int k = 1; k <= 10000; ++k) {
        const double s = std::sin(k * kPi / 20000.0 * 2.0);
        // The hump fills points 5000 to 14999 and peaks at 9999 (k = 5000). The outer points of
        // odd widths also read the zeros beside it.
        prototype[static_cast<size_t>(4999 + k)] = static_cast<float>(s * s);
    }
    return prototype;
}

// The prototype's hump resampled to the window of a partition `w` bins wide;
// returns the point count (2w or 2w + 1).
int ResampleHump(const std::vector<float>& prototype, int w, float* points) {
    const int m = 2 * w;
    const bool odd = w % 2 != 0;
    // Each output point averages about 10000 / m prototype points. For odd widths the start moves
    // back half a step and one point is added, which keeps the hump centred: w = 4 gives 8 points
    // from 5000, w = 3 gives 7 from 4167.
    const double offset = odd ? 5000.5 - 0.25 * (kPrototypeSize / m) : 5000.5;
    const int total = odd ? m + 1 : m;
    for (int c = 0; c < total; ++c) {
        const int lo = static_cast<int>(10000.0 * c / m + offset);
        const int hi = std::min(static_cast<int>(10000.0 * (c + 1) / m + offset), kPrototypeSize);
        double sum = 0.0;
        for (int i = lo; i < hi; ++i)
            sum += prototype[static_cast<size_t>(i)];
        points[c] = hi > lo ? static_cast<float>(sum / (hi - lo)) : 0.0f;
    }
    return total;
}

// Mean of value(k) over each partition's nominal bins, summed in double
// precision.
template <class Value>
void MeanPerPartition(const ErbPartitionLayout& layout, Value value, float* means) {
    for (int p = 0; p < layout.count; ++p) {
        // Four partial sums break the chain of dependent additions.
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        const int begin = layout.Begin(p);
        const int end = layout.End(p);
        int k = begin;
        for (; k + 4 <= end; k += 4)
            for (int j = 0; j < 4; ++j)
                sum[j] += value(k + j);
        for (; k < end; ++k)
            sum[0] += value(k);
        // LayPartitions gives each partition at least one bin, so the divisor is not 0.
        means[p] = static_cast<float>(((sum[0] + sum[1]) + (sum[2] + sum[3])) / (end - begin));
    }
}

} // namespace

size_t BuildErbPartitions(const ErbPartitionSettings& s, int& count, int* endBins,
                          PartitionSpan* spans, float* windows) {
    count = 0;
    // The negated comparisons also reject NaN.
    if (s.sampleRate <= 0 || s.size < 2 || !(s.widthErb > 0.0f) || s.room < 1 ||
        !(s.startHz >= 0.0f))
        return 0;
    int laid = 0;
    if (!LayPartitions(s, laid, endBins))
        return 0;
    const int bins = s.size / 2 + 1;
    std::vector<float> prototype;
    std::vector<float> sums;
    if (windows && s.smoothWindows) {
        prototype = SineSquaredPrototype();
        sums.assign(static_cast<size_t>(bins), 0.0f);
    }
    size_t length = 0;
    for (int p = 0; p < laid; ++p) {
        const int a = p == 0 ? 0 : endBins[p - 1];
        const int b = endBins[p];
        const int w = b - a;
        if (!s.smoothWindows) {
            spans[p] = PartitionSpan{a, w, static_cast<int>(length)};
            if (windows)
                std::fill(windows + length, windows + length + w, 1.0f);
            length += static_cast<size_t>(w);
            continue;
        }
        // The window of 2w + 1 points must fit the resampling buffer.
        if (2 * w + 1 > kErbWindowPoints)
            return 0;
        // The window reaches h bins past each nominal end, and m must match ResampleHump's point
        // count: w = 3 gives m = 7 and w = 4 gives m = 8, both with h = 2.
        const int m = w % 2 == 0 ? 2 * w : 2 * w + 1;
        const int h = (m - w) / 2;
        int first = a - h;
        int last = b + h;
        // Points below bin 0 are skipped: a first partition of 4 bins would start at -2, so its
        // window begins with point 2.
        const int dropFront = first < 0 ? -first : 0;
        first = std::max(first, 0);
        last = std::min(last, bins);
        spans[p] = PartitionSpan{first, last - first, static_cast<int>(length)};
        if (windows) {
            float points[kErbWindowPoints];
            ResampleHump(prototype, w, points);
            for (int j = 0; j < last - first; ++j) {
                windows[length + static_cast<size_t>(j)] = points[dropFront + j];
                sums[static_cast<size_t>(first + j)] += points[dropFront + j];
            }
        }
        length += static_cast<size_t>(last - first);
    }
    if (windows && s.smoothWindows)
        for (int p = 0; p < laid; ++p)
            for (int j = 0; j < spans[p].count; ++j) {
                // Dividing has to wait until all partitions have added to the sums. It also makes
                // up for windows cut at the edges of the spectrum.
                const float sum = sums[static_cast<size_t>(spans[p].first + j)];
                if (sum > 0.0f)
                    windows[static_cast<size_t>(spans[p].offset + j)] /= sum;
            }
    count = laid;
    return length;
}

bool BuildErbPartitionLayout(const ErbPartitionSettings& settings, ErbPartitionLayout& layout) {
    layout = ErbPartitionLayout();
    if (settings.room < 1)
        return false;
    layout.endBins.assign(static_cast<size_t>(settings.room), 0);
    layout.spans.assign(static_cast<size_t>(settings.room), PartitionSpan{});
    int count = 0;
    const size_t length =
        BuildErbPartitions(settings, count, layout.endBins.data(), layout.spans.data(), nullptr);
    if (length == 0) {
        layout = ErbPartitionLayout();
        return false;
    }
    layout.windows.assign(length, 0.0f);
    if (BuildErbPartitions(settings, count, layout.endBins.data(), layout.spans.data(),
                           layout.windows.data()) != length) {
        layout = ErbPartitionLayout();
        return false;
    }
    layout.count = count;
    layout.endBins.resize(static_cast<size_t>(count));
    layout.spans.resize(static_cast<size_t>(count));
    return true;
}

void PartitionMean(const ErbPartitionLayout& layout, const float* values, float* means) {
    MeanPerPartition(
        layout, [values](int k) { return values[k]; }, means);
}

void BinPower(int bins, const float* re, const float* im, float* power) {
    for (int k = 0; k < bins; ++k)
        power[k] = re[k] * re[k] + im[k] * im[k];
}

void PartitionPower(const ErbPartitionLayout& layout, const float* re, const float* im,
                    float* power) {
    // Needs no buffer for the per-bin powers, unlike BinPower followed by PartitionMean.
    MeanPerPartition(
        layout, [re, im](int k) { return re[k] * re[k] + im[k] * im[k]; }, power);
}

} // namespace pylo::dsp
