#include "mp3sdec/ErbPartitionLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mp3sdec {
namespace {

constexpr double kPi = 3.141592654;
constexpr int kPrototypeSize = 20000;

double FrequencyOfErb(double erb) {
    return (std::pow(10.0, erb / 21.4) - 1.0) / 0.00437;
}

// Lays the nominal ranges; returns false when a 60th partition is produced.
bool LayPartitions(int sampleRate, int size, float width, int& count, int* endBins) {
    const int bins = size / 2 + 1;
    double e = std::max(21.4f * std::log10(1.874f), width);
    int endPrevious = 0;
    int widthPrevious = 0;
    count = 0;
    for (;;) {
        const double fe = FrequencyOfErb(e);
        int end = endPrevious + 1;
        // Past the last bin the partition is cut there anyway.
        while (end < bins && (static_cast<double>(int64_t{sampleRate} * end / size) < fe ||
                              end - endPrevious < widthPrevious))
            ++end;
        widthPrevious = end - endPrevious;
        if (count == 0)
            widthPrevious = static_cast<int>(FrequencyOfErb(width) * size / sampleRate + 0.5);
        endBins[count] = std::min(end, bins);
        endPrevious = end;
        e += width;
        if (++count == kPartitionRoom)
            return false;
        if (end >= bins)
            return true;
    }
}

// The prototype's hump resampled to the window of a partition `w` bins wide;
// returns the point count (2w or 2w + 1).
int ResampleHump(const std::vector<float>& prototype, int w, float* points) {
    const int m = 2 * w;
    const bool odd = w % 2 != 0;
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

} // namespace

size_t BuildErbPartitions(int sampleRate, int size, float width, int& count, int* endBins,
                          PartitionSpan* spans, float* windows) {
    count = 0;
    if (sampleRate <= 0 || size < 2 || !(width > 0.0f))
        return 0;
    int laid = 0;
    if (!LayPartitions(sampleRate, size, width, laid, endBins))
        return 0;
    const int bins = size / 2 + 1;
    std::vector<float> prototype;
    std::vector<float> sums;
    if (windows) {
        prototype.assign(kPrototypeSize, 0.0f);
        for (int k = 1; k <= 10000; ++k) {
            const double s = std::sin(k * kPi / 20000.0 * 2.0);
            prototype[static_cast<size_t>(4999 + k)] = static_cast<float>(s * s);
        }
        sums.assign(static_cast<size_t>(bins), 0.0f);
    }
    size_t length = 0;
    for (int p = 0; p < laid; ++p) {
        const int a = p == 0 ? 0 : endBins[p - 1];
        const int b = endBins[p];
        const int w = b - a;
        // The window of 2w + 1 points must fit the resampling buffer.
        if (2 * w + 1 > kWindowPoints)
            return 0;
        const int m = w % 2 == 0 ? 2 * w : 2 * w + 1;
        const int h = (m - w) / 2;
        int first = a - h;
        int last = b + h;
        const int dropFront = first < 0 ? -first : 0;
        first = std::max(first, 0);
        last = std::min(last, bins);
        spans[p] = PartitionSpan{first, last - first, static_cast<int>(length)};
        if (windows) {
            float points[kWindowPoints];
            ResampleHump(prototype, w, points);
            for (int j = 0; j < last - first; ++j) {
                windows[length + static_cast<size_t>(j)] = points[dropFront + j];
                sums[static_cast<size_t>(first + j)] += points[dropFront + j];
            }
        }
        length += static_cast<size_t>(last - first);
    }
    if (windows)
        for (int p = 0; p < laid; ++p)
            for (int j = 0; j < spans[p].count; ++j) {
                const float s = sums[static_cast<size_t>(spans[p].first + j)];
                if (s > 0.0f)
                    windows[static_cast<size_t>(spans[p].offset + j)] /= s;
            }
    count = laid;
    return length;
}

bool BuildErbPartitionLayout(int sampleRate, int size, float width, ErbPartitionLayout& layout) {
    layout = ErbPartitionLayout();
    const size_t length = BuildErbPartitions(sampleRate, size, width, layout.count,
                                             layout.endBins.data(), layout.spans.data(), nullptr);
    if (length == 0)
        return false;
    layout.windows.assign(length, 0.0f);
    return BuildErbPartitions(sampleRate, size, width, layout.count, layout.endBins.data(),
                              layout.spans.data(), layout.windows.data()) == length;
}

void PartitionPower(const ErbPartitionLayout& layout, const float* re, const float* im,
                    float* power) {
    for (int p = 0; p < layout.count; ++p) {
        float sum = 0.0f;
        for (int k = layout.Begin(p); k < layout.End(p); ++k)
            sum += re[k] * re[k] + im[k] * im[k];
        power[p] = sum / static_cast<float>(layout.End(p) - layout.Begin(p));
    }
}

void DownmixStationarity(const ErbPartitionLayout& layout, float a, const float* xRe,
                         const float* xIm, const float* yRe, const float* yIm,
                         StationarityState& state, float* stationarity) {
    const float keep = 1.0f - a;
    for (int p = 0; p < layout.count; ++p) {
        float num = 0.0f;
        float den = 0.0f;
        for (int k = layout.Begin(p); k < layout.End(p); ++k) {
            const size_t i = static_cast<size_t>(k);
            const float px = xRe[k] * xRe[k] + xIm[k] * xIm[k];
            const float py = yRe[k] * yRe[k] + yIm[k] * yIm[k];
            state.previousPower[i] = keep * state.previousPower[i] + a * px;
            state.currentPower[i] = keep * state.currentPower[i] + a * py;
            state.crossRe[i] = keep * state.crossRe[i] + a * (xRe[k] * yRe[k] + xIm[k] * yIm[k]);
            state.crossIm[i] = keep * state.crossIm[i] + a * (xIm[k] * yRe[k] - xRe[k] * yIm[k]);
            const float gamma = std::sqrt(state.crossRe[i] * state.crossRe[i] +
                                          state.crossIm[i] * state.crossIm[i] + 1e-20f) /
                                (std::max(state.previousPower[i], state.currentPower[i]) + 1e-20f);
            num += gamma * (px + py);
            den += px + py;
        }
        stationarity[p] = (num + 1e-20f) / (den + 1e-20f);
    }
}

void SpreadPartitionGains(const ErbPartitionLayout& layout, int bins, const float* gains,
                          const float* re, const float* im, float* outRe, float* outIm) {
    std::fill(outRe, outRe + bins, 0.0f);
    std::fill(outIm, outIm + bins, 0.0f);
    for (int p = 0; p < layout.count; ++p) {
        const PartitionSpan& span = layout.spans[static_cast<size_t>(p)];
        for (int j = 0; j < span.count; ++j) {
            const int k = span.first + j;
            const float g = layout.windows[static_cast<size_t>(span.offset + j)] * gains[p];
            outRe[k] += re[k] * g;
            outIm[k] += im[k] * g;
        }
    }
}

} // namespace mp3sdec
