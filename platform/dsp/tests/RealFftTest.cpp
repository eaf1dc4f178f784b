#include "pylo/dsp/RealFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using pylo::dsp::RealFft;

TEST(RealFft, ForwardIsTheUnscaledDft) {
    const size_t n = 1024;
    RealFft fft(n);
    std::vector<float> x(n), re(fft.Bins()), im(fft.Bins());
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (auto& v : x)
        v = u(rng);
    fft.Forward(x.data(), re.data(), im.data());
    const double pi = std::acos(-1.0);
    for (size_t k : {size_t{0}, size_t{1}, size_t{37}, size_t{511}, size_t{512}}) {
        double sr = 0, si = 0;
        for (size_t t = 0; t < n; ++t) {
            sr += x[t] * std::cos(2 * pi * k * t / n);
            si -= x[t] * std::sin(2 * pi * k * t / n);
        }
        EXPECT_NEAR(re[k], sr, 1e-3) << k;
        EXPECT_NEAR(im[k], si, 1e-3) << k;
    }
    EXPECT_EQ(im[0], 0.0f);
    EXPECT_EQ(im[512], 0.0f);
}

TEST(RealFft, InverseReturnsTheInput) {
    const size_t n = 1024;
    RealFft fft(n);
    std::vector<float> x(n), y(n), re(fft.Bins()), im(fft.Bins());
    for (size_t i = 0; i < n; ++i)
        x[i] = std::sin(0.01f * i * i) * 0.5f;
    fft.Forward(x.data(), re.data(), im.data());
    fft.Inverse(re.data(), im.data(), y.data());
    for (size_t i = 0; i < n; ++i)
        EXPECT_NEAR(y[i], x[i], 1e-5) << i;
}

TEST(RealFft, RejectsOddSizes) {
    EXPECT_THROW(RealFft(1023), std::invalid_argument);
}
