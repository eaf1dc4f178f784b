/*
 * Compares the transform with a directly summed DFT, then feeds the bins back and expects the
 * original samples. The vector target is global state, so the test forces each runnable one in
 * turn and a guard resets it at the end.
 */
#include "pylo/dsp/RealFft.h"

#include "pylo/vector/VectorTarget.h"
#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <cmath>
#include <random>
#include <vector>

using pylo::dsp::RealFft;

// Checked against a direct DFT in double precision on every vector target this
// machine runs: powers of two take the vector kernels, other even sizes the
// package.
TEST(RealFft, ForwardIsTheUnscaledDftAndInverseReturnsTheInput) {
    const double pi = std::acos(-1.0);
    // A failed ASSERT returns from the test at once; the destructor still runs then, so later
    // tests do not inherit a forced target.
    struct BestTargetAfterwards {
        ~BestTargetAfterwards() { pylo::vector::ForceVectorTarget(0); }
    } restore;
    const int64_t runnable = pylo::vector::RunnableVectorTargets();
    // Takes one target bit per pass, lowest first: a mask of binary 1010 gives 0010, then 1000.
    for (int64_t rest = runnable; rest != 0; rest &= rest - 1) {
        const int64_t target = rest & -rest;
        pylo::vector::ForceVectorTarget(target);
        ASSERT_EQ(pylo::vector::VectorTarget(), target);
        // Only 96 goes to the package. The half-size transforms of 64 and 1024 (32 and 512 points)
        // end in a radix-2 stage, while that of 2048 (1024 points) uses radix-4 stages alone.
        for (size_t n : {size_t{64}, size_t{96}, size_t{1024}, size_t{2048}}) {
            SCOPED_TRACE(testing::Message() << hwy::TargetName(target) << " size " << n);
            RealFft fft(n);
            std::vector<float> x(n), y(n), re(fft.Bins()), im(fft.Bins());
            std::mt19937 rng(static_cast<unsigned>(n));
            std::uniform_real_distribution<float> u(-1.0f, 1.0f);
            for (auto& v : x)
                v = u(rng);
            fft.Forward(x.data(), re.data(), im.data());
            for (size_t k = 0; k < fft.Bins(); ++k) {
                double sr = 0, si = 0;
                for (size_t t = 0; t < n; ++t) {
                    // Reducing k * t modulo n keeps the angle within one turn, where sine and
                    // cosine lose less precision.
                    const double phase = 2 * pi * static_cast<double>((k * t) % n) / n;
                    sr += x[t] * std::cos(phase);
                    si -= x[t] * std::sin(phase);
                }
                // The bins are unscaled sums over n samples, so they get a wider tolerance than
                // the scaled inverse below.
                ASSERT_NEAR(re[k], sr, 1e-3) << k;
                ASSERT_NEAR(im[k], si, 1e-3) << k;
            }
            EXPECT_EQ(im[0], 0.0f);
            EXPECT_EQ(im[n / 2], 0.0f);
            // The imaginary parts of the edge bins are ignored on the way back.
            im[0] = 5.0f;
            im[n / 2] = -5.0f;
            fft.Inverse(re.data(), im.data(), y.data());
            for (size_t i = 0; i < n; ++i)
                ASSERT_NEAR(y[i], x[i], 1e-5) << i;
        }
    }
}

TEST(RealFft, RejectsOddSizes) {
    EXPECT_THROW(RealFft(1023), std::invalid_argument);
}
