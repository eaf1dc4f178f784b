/*
 * Runs the converter through its public calls: Create, then Process with blocks of at most
 * BlockLength, then Flush, the order Convert follows for a whole signal. Impulses check timing,
 * channel order and output length, a steady tone checks the stop band, and the last test covers
 * equal rates and refused arguments.
 */
#include "pylo/dsp/SampleRateConverter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pylo::dsp {
namespace {

std::vector<float> Convert(SampleRateConverter& c, const std::vector<float>& in,
                           unsigned channels) {
    std::vector<float> out;
    // BlockLength counts samples over all channels while Process takes frames, hence the division.
    // At 44100 -> 48000 it is 2116 samples, so 1058 frames per call; the last call gets what
    // remains.
    const size_t block = c.BlockLength() / channels;
    for (size_t p = 0; p < in.size() / channels; p += block) {
        const size_t n = std::min(block, in.size() / channels - p);
        EXPECT_TRUE(c.Process(&in[p * channels], n, out));
    }
    EXPECT_TRUE(c.Flush(out));
    return out;
}

// Position of the largest magnitude of one channel, refined by a parabola.
double PeakPosition(const std::vector<float>& x, unsigned channels, unsigned channel) {
    size_t best = channel;
    for (size_t i = channel; i < x.size(); i += channels)
        if (std::fabs(x[i]) > std::fabs(x[best]))
            best = i;
    const size_t f = best / channels;
    // Needs a neighbour on both sides, so the peak must not be in the first or last frame.
    // Neighbours 0.5 and 0.7 around 1.0 move the result 0.125 frames towards the larger one.
    const double a = x[best - channels], b = x[best], c = x[best + channels];
    return f + 0.5 * (a - c) / (a - 2 * b + c);
}

struct RatePair {
    uint32_t in, out;
    float cutoff;
};

TEST(SampleRateConverter, ImpulseStaysAlignedAndLengthIsKept) {
    const RatePair pairs[] = {{44100, 48000, 20000}, {96000, 48000, 15804}, {22050, 44100, 11025},
                              {8000, 32000, 3400},   {48000, 44100, 20000}, {11025, 8000, 3400}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::to_string(p.in) + " -> " + std::to_string(p.out));
        const ResamplerParams params{p.cutoff, 0.1f * p.cutoff, 75.0f};
        auto c = SampleRateConverter::Create(&params, p.in, p.out, 2, 2 * 1152);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->BlockLength(), 2 * size_t(1152.0 * p.in / p.out + 0.5));
        const size_t frames = 4 * p.in / 10, k = 3001;
        std::vector<float> in(2 * frames, 0.0f);
        in[2 * k] = 1.0f;
        // The other channel's impulse comes 100 frames later, at least 50 output frames for these
        // pairs, so swapped channels cannot pass the 0.25 frame tolerance.
        in[2 * (k + 100) + 1] = 1.0f;
        const auto out = Convert(*c, in, 2);
        EXPECT_NEAR(out.size() / 2.0, frames * double(p.out) / p.in, 1.0);
        EXPECT_NEAR(PeakPosition(out, 2, 0), k * double(p.out) / p.in + c->Delay(), 0.25);
        EXPECT_NEAR(PeakPosition(out, 2, 1), (k + 100) * double(p.out) / p.in + c->Delay(), 0.25);
    }
}

TEST(SampleRateConverter, StopBandIsAttenuated) {
    // 96 kHz to 48 kHz with a 15,804 Hz band: a 20 kHz tone lies in the stop band.
    const ResamplerParams params{15804, 1580.4f, 75.0f};
    auto c = SampleRateConverter::Create(&params, 96000, 48000, 1, 1152);
    ASSERT_TRUE(c);
    std::vector<float> in(96000);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0.5f * std::sin(2 * M_PI * 20000.0 * i / 96000);
    // 20 kHz is still below half the output rate, so the filter itself has to remove the tone.
    const auto out = Convert(*c, in, 1);
    double energy = 0;
    // Skips 4800 samples at each end, where the tone starts and stops; the divisor below drops the
    // same 9600.
    for (size_t i = 4800; i < out.size() - 4800; ++i)
        energy += out[i] * out[i];
    const double rms = std::sqrt(energy / (out.size() - 9600));
    EXPECT_LT(20 * std::log10(rms / (0.5 / std::sqrt(2.0))), -75.0);
}

TEST(SampleRateConverter, EqualRatesPassThroughAndBadRatesFail) {
    auto c = SampleRateConverter::Create(nullptr, 44100, 44100, 2, 2304);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->PassThrough());
    EXPECT_EQ(c->BlockLength(), 2304u);
    const std::vector<float> in = {0.25f, -0.5f, 1.0f, 0.0f};
    std::vector<float> out;
    EXPECT_TRUE(c->Process(in.data(), 2, out));
    EXPECT_EQ(out, in);
    EXPECT_FALSE(SampleRateConverter::Create(nullptr, 0, 44100, 2, 2304));
    EXPECT_FALSE(SampleRateConverter::Create(nullptr, 44100, 44100, 0, 2304));
    // 1152 * 1 / 48000 + 0.5 truncates to 0 frames.
    EXPECT_FALSE(SampleRateConverter::Create(nullptr, 1, 48000, 2, 2304)); // empty block
}

} // namespace
} // namespace pylo::dsp
