#include "mp3sdec/ErbPartitionLayout.h"

#include <algorithm>
#include <cmath>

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
    const float keep = 1.0f - a;
    const int bins = layout.count > 0 ? layout.End(layout.count - 1) : 0;
    state.weighted.resize(static_cast<size_t>(bins));
    state.power.resize(static_cast<size_t>(bins));
    float* previous = state.previousPower.data();
    float* current = state.currentPower.data();
    float* crossRe = state.crossRe.data();
    float* crossIm = state.crossIm.data();
    float* weighted = state.weighted.data();
    float* power = state.power.data();
    // Bin by bin first, in a loop without carried sums, then per partition.
    for (size_t k = 0; k < static_cast<size_t>(bins); ++k) {
        const float px = xRe[k] * xRe[k] + xIm[k] * xIm[k];
        const float py = yRe[k] * yRe[k] + yIm[k] * yIm[k];
        previous[k] = keep * previous[k] + a * px;
        current[k] = keep * current[k] + a * py;
        crossRe[k] = keep * crossRe[k] + a * (xRe[k] * yRe[k] + xIm[k] * yIm[k]);
        crossIm[k] = keep * crossIm[k] + a * (xIm[k] * yRe[k] - xRe[k] * yIm[k]);
        const float gamma = std::sqrt(crossRe[k] * crossRe[k] + crossIm[k] * crossIm[k] + 1e-20f) /
                            (std::max(previous[k], current[k]) + 1e-20f);
        weighted[k] = gamma * (px + py);
        power[k] = px + py;
    }
    for (int p = 0; p < layout.count; ++p) {
        float num = 0.0f;
        float den = 0.0f;
        for (int k = layout.Begin(p); k < layout.End(p); ++k) {
            num += weighted[k];
            den += power[k];
        }
        stationarity[p] = (num + 1e-20f) / (den + 1e-20f);
    }
}

} // namespace mp3sdec
