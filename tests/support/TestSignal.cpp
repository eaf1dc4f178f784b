/*
 * Generates a test chirp and measures how far one sampled signal is shifted against another.
 * Sample evaluates At at each frame time, so signals taken at different rates describe the same
 * curve. BestLag tries every shift in its range and keeps the one with the highest normalised
 * correlation.
 */
#include "TestSignal.h"

#include <cmath>

namespace pylo::test {

double Chirp::At(double t) const {
    if (t < 0 || t >= seconds)
        return 0.0;
    const double pi = std::acos(-1.0);
    const double rate = (endHz - startHz) / seconds;
    // The phase is the integral of the frequency, hence the half: with the defaults it reaches 200
    // + 1400 = 1600 cycles at one second.
    double value = amplitude * std::sin(2 * pi * (startHz * t + rate * t * t / 2));
    const double edge = std::fmin(t, seconds - t);
    if (edge < fadeSeconds)
        value *= 0.5 - 0.5 * std::cos(pi * edge / fadeSeconds);
    return value;
}

std::vector<float> Chirp::Sample(int32_t rate, int32_t channels) const {
    const auto frames = static_cast<size_t>(std::llround(seconds * rate));
    std::vector<float> out(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const double v = At(static_cast<double>(i) / rate);
        for (int32_t c = 0; c < channels; ++c)
            out[i * channels + c] = static_cast<float>(v / (c + 1));
    }
    return out;
}

int BestLag(const std::vector<float>& a, const std::vector<float>& b, int channels, int channel,
            int maxLag, double* peak) {
    const long na = static_cast<long>(a.size()) / channels;
    const long nb = static_cast<long>(b.size()) / channels;
    int best = 0;
    double bestScore = -2.0;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double ab = 0, aa = 0, bb = 0;
        for (long i = 0; i < na; ++i) {
            // A positive lag means b runs late: content 3 frames later in b gives 3.
            const long j = i + lag;
            if (j < 0 || j >= nb)
                continue;
            const double x = a[i * channels + channel];
            const double y = b[j * channels + channel];
            ab += x * y;
            aa += x * x;
            bb += y * y;
        }
        const double score = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
        // Correlation is never below -1, so the first lag always replaces the initial -2; on a tie
        // the earlier, more negative lag stays.
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    if (peak)
        *peak = bestScore;
    return best;
}

} // namespace pylo::test
