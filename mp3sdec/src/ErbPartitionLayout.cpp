#include "ErbPartitionLayout.h"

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

} // namespace mp3sdec
