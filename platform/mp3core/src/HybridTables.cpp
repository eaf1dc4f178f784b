/*
 * Computes the second-stage constants in double precision and rounds each to float. The long-block
 * tables fold window, unfolding sign and frequency inversion into one coefficient, so the kernel
 * multiplies once per output. The tables are built on the first call of the accessor and are
 * read-only after that.
 */
#include "HybridTables.h"

#include <cmath>

namespace pylo::mp3core {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Window of block type 0 (normal), 1 (start) or 3 (stop) at output n < 36.
double LongWindow(unsigned type, int n) {
    const double longSin = std::sin(kPi / 36 * (n + 0.5));
    // The start window is 1 over outputs 18 to 23, falls along a short sine up to 29 and is 0 from
    // 30 on; the stop window is its mirror image.
    if (type == 1)
        return n < 18 ? longSin : n < 24 ? 1.0 : n < 30 ? std::sin(kPi / 12 * (n - 18 + 0.5)) : 0.0;
    if (type == 3)
        return n < 6 ? 0.0 : n < 12 ? std::sin(kPi / 12 * (n - 6 + 0.5)) : n < 18 ? 1.0 : longSin;
    return longSin;
}

// Frequency inversion: odd outputs of odd subbands change sign.
double Inversion(unsigned parity, int n) {
    return parity && (n & 1) ? -1.0 : 1.0;
}

} // namespace

HybridTables::HybridTables() {
    // The position in this list is the `kind` the filter uses as index: block type 3 sits at 2, as
    // HybridFilter::Process maps it.
    const unsigned types[3] = {0, 1, 3};
    auto rotation = [](double angle) {
        return Rotation{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    };
    for (int n = 0; n < 9; ++n) {
        dftIn[n] = rotation(-kPi * (4 * n + 1) / 72);
        dftOut[n] = rotation(-kPi * n / 18);
    }
    for (int n2 = 0; n2 < 3; ++n2)
        for (int k1 = 0; k1 < 3; ++k1)
            dftTwiddle[n2][k1] = rotation(-2 * kPi * n2 * k1 / 9);
    for (unsigned t = 0; t < 3; ++t)
        for (int n = 0; n < 36; ++n)
            for (unsigned j = 0; j < kLanePattern; ++j) {
                const double unfold = n < 9 ? 1.0 : -1.0;
                longLanes[t][n][j] =
                    static_cast<float>(unfold * LongWindow(types[t], n) * Inversion(j & 1, n));
            }
    for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 6; ++k)
            for (unsigned j = 0; j < kBroadcast; ++j)
                shortDct[i][k][j] =
                    static_cast<float>(std::cos(kPi / 24 * (2 * i + 7) * (2 * k + 1)) *
                                       std::sin(kPi / 12 * (i + 0.5)));
    // Sixteen entries let a vector of 8 lanes load from offset 0 or 1, the parity of its first
    // subband.
    for (unsigned j = 0; j < kLanePattern; ++j)
        inversionLanes[j] = (j & 1) ? -1.0f : 1.0f;
    const double c[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};
    for (int i = 0; i < 8; ++i) {
        // Scaling by s makes cs² + ca² = 1, so a butterfly is a rotation and keeps the energy: c =
        // -0.6 gives cs = 0.857 and ca = -0.514.
        const double s = std::sqrt(1.0 + c[i] * c[i]);
        aliasCs[i] = static_cast<float>(1.0 / s);
        aliasCa[i] = static_cast<float>(c[i] / s);
    }
}

const HybridTables& GetHybridTables() {
    static const HybridTables tables;
    return tables;
}

} // namespace pylo::mp3core
