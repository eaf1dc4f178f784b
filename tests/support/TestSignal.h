#pragma once
#include <cstdint>
#include <vector>

namespace pylo::test {

// A linear chirp with raised-cosine fades, defined in continuous time so that
// the same signal can be sampled at any rate: the reference for checking a
// rate-converted round trip for length and time alignment.
struct Chirp {
    double startHz = 200.0;
    double endHz = 3000.0;
    double seconds = 1.0;
    double amplitude = 0.5;
    double fadeSeconds = 0.02;

    double At(double t) const;
    // frames = round(seconds * rate); the same chirp in every channel, the
    // channel c scaled by 1 / (c + 1) so that channels stay apart.
    std::vector<float> Sample(int32_t rate, int32_t channels) const;
};

// Lag in samples (within +-maxLag) at which b best matches a, one channel of
// interleaved data each, by normalised cross-correlation; also gives the peak.
int BestLag(const std::vector<float>& a, const std::vector<float>& b, int channels, int channel,
            int maxLag, double* peak = nullptr);

} // namespace pylo::test
