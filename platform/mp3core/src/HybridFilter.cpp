#include "HybridFilter.h"

#include "HotKernel.h"

#include <cmath>
#include <cstring>

namespace pylo::mp3core {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct HybridTables {
    float aliasCs[8], aliasCa[8];
    float windows[4][36]; // block types 0..3 (2 unused here)
    float shortWindow[12];
    // The 36-point IMDCT has 18 independent outputs (0..8 and 18..26; the
    // others follow by symmetry): [line][output], padded to 24.
    float imdct36[18][24];
    float cos12[12][6];
    HybridTables() {
        const double c[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};
        for (int i = 0; i < 8; ++i) {
            const double s = std::sqrt(1.0 + c[i] * c[i]);
            aliasCs[i] = static_cast<float>(1.0 / s);
            aliasCa[i] = static_cast<float>(c[i] / s);
        }
        for (int i = 0; i < 36; ++i) {
            const double longSin = std::sin(kPi / 36 * (i + 0.5));
            windows[0][i] = static_cast<float>(longSin);
            windows[2][i] = 0.0f;
            // Start block.
            double v = i < 18   ? longSin
                       : i < 24 ? 1.0
                       : i < 30 ? std::sin(kPi / 12 * (i - 18 + 0.5))
                                : 0.0;
            windows[1][i] = static_cast<float>(v);
            // Stop block.
            v = i < 6 ? 0.0 : i < 12 ? std::sin(kPi / 12 * (i - 6 + 0.5)) : i < 18 ? 1.0 : longSin;
            windows[3][i] = static_cast<float>(v);
        }
        for (int i = 0; i < 12; ++i)
            shortWindow[i] = static_cast<float>(std::sin(kPi / 12 * (i + 0.5)));
        for (int k = 0; k < 18; ++k)
            for (int r = 0; r < 24; ++r) {
                const int n = r < 9 ? r : r + 9;
                imdct36[k][r] =
                    r < 18 ? static_cast<float>(std::cos(kPi / 72 * (2 * n + 19) * (2 * k + 1)))
                           : 0.0f;
            }
        for (int n = 0; n < 12; ++n)
            for (int k = 0; k < 6; ++k)
                cos12[n][k] = static_cast<float>(std::cos(kPi / 24 * (2 * n + 7) * (2 * k + 1)));
    }
};

const HybridTables& Tables() {
    static const HybridTables tables;
    return tables;
}

// 36-point IMDCT of 18 lines with the block type's window.
PYLO_HOT_KERNEL void Imdct36(const float* x, unsigned type, float* z) {
    const HybridTables& t = Tables();
    float y[24] = {};
    for (int k = 0; k < 18; ++k) {
        const float xk = x[k];
        const float* m = t.imdct36[k];
        for (int r = 0; r < 24; ++r)
            y[r] += xk * m[r];
    }
    const float* w = t.windows[type];
    for (int n = 0; n < 9; ++n) {
        z[n] = y[n] * w[n];
        z[17 - n] = -y[n] * w[17 - n];
        z[18 + n] = y[9 + n] * w[18 + n];
        z[35 - n] = y[9 + n] * w[35 - n];
    }
}

// Three 12-point IMDCTs of one subband's short windows (x[w][k]), overlapped
// into the 36 outputs.
void Imdct12x3(const float x[3][6], float* z) {
    const HybridTables& t = Tables();
    std::memset(z, 0, sizeof(float) * 36);
    for (int w = 0; w < 3; ++w) {
        for (int n = 0; n < 12; ++n) {
            float s = 0.0f;
            for (int k = 0; k < 6; ++k)
                s += x[w][k] * t.cos12[n][k];
            z[6 + 6 * w + n] += s * t.shortWindow[n];
        }
    }
}

} // namespace

void ReduceAliasing(float xr[576], const GranuleLayout& layout, unsigned subbands) {
    if (layout.shortBlocks && !layout.mixed)
        return;
    const HybridTables& t = Tables();
    unsigned limit = layout.mixed ? layout.switchLine / 18 : subbands;
    if (limit > 32)
        limit = 32;
    for (unsigned sb = 1; sb < limit; ++sb) {
        float* lo = xr + 18 * sb - 1;
        float* hi = xr + 18 * sb;
        for (int i = 0; i < 8; ++i) {
            const float a = lo[-i], b = hi[i];
            lo[-i] = a * t.aliasCs[i] - b * t.aliasCa[i];
            hi[i] = b * t.aliasCs[i] + a * t.aliasCa[i];
        }
    }
}

void HybridFilter::Reset() {
    std::memset(overlap_, 0, sizeof(overlap_));
}

void HybridFilter::Process(const float xr[576], const GranuleLayout& layout, unsigned blockType,
                           bool mixedFlag, const BandEdges& edges, unsigned subbands,
                           float out[18][32]) {
    // Short-block lines per window in frequency order.
    float shortLines[3][192];
    // Mixed blocks: the long-block lines below the switch (two subbands, four
    // at 8 kHz) take the normal window.
    const unsigned firstShortSubband = layout.mixed ? layout.switchLine / 18 : 0;
    if (layout.shortBlocks) {
        std::memset(shortLines, 0, sizeof(shortLines));
        for (unsigned sfb = layout.firstShortBand; sfb < 13; ++sfb) {
            const unsigned start = edges.shortEdges[sfb];
            const unsigned width = edges.shortEdges[sfb + 1] - start;
            for (unsigned w = 0; w < 3; ++w)
                std::memcpy(&shortLines[w][start], xr + start * 3 + w * width,
                            width * sizeof(float));
        }
    }
    if (subbands > 32)
        subbands = 32;
    float z[36];
    for (unsigned sb = 0; sb < 32; ++sb) {
        float* prev = overlap_[sb];
        if (sb >= subbands) {
            for (int i = 0; i < 18; ++i) {
                out[i][sb] = prev[i];
                prev[i] = 0.0f;
            }
        } else {
            if (layout.shortBlocks && sb >= firstShortSubband) {
                float x[3][6];
                for (int w = 0; w < 3; ++w)
                    std::memcpy(x[w], &shortLines[w][sb * 6], sizeof(x[w]));
                Imdct12x3(x, z);
            } else {
                const bool normal = layout.shortBlocks || blockType == 2 || (mixedFlag && sb < 2);
                const unsigned type = normal ? 0 : blockType;
                Imdct36(xr + sb * 18, type, z);
            }
            for (int i = 0; i < 18; ++i) {
                out[i][sb] = z[i] + prev[i];
                prev[i] = z[18 + i];
            }
        }
        if (sb & 1)
            for (int i = 1; i < 18; i += 2)
                out[i][sb] = -out[i][sb];
    }
}

} // namespace pylo::mp3core
