#include "SynthesisFilter.h"

#include "HotKernel.h"

#include <cmath>
#include <cstring>

namespace pylo::mp3core {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Synthesis window coefficients times 65536 for indexes 0..256; the window is
// built from them by symmetry and a sign change every 64 entries.
const int32_t kWindowBase[257] = {
    0,     -1,    -1,    -1,    -1,    -1,    -1,    -2,    -2,    -2,    -2,    -3,    -3,
    -4,    -4,    -5,    -5,    -6,    -7,    -7,    -8,    -9,    -10,   -11,   -13,   -14,
    -16,   -17,   -19,   -21,   -24,   -26,   -29,   -31,   -35,   -38,   -41,   -45,   -49,
    -53,   -58,   -63,   -68,   -73,   -79,   -85,   -91,   -97,   -104,  -111,  -117,  -125,
    -132,  -139,  -147,  -154,  -161,  -169,  -176,  -183,  -190,  -196,  -202,  -208,  -213,
    -218,  -222,  -225,  -227,  -228,  -228,  -227,  -224,  -221,  -215,  -208,  -200,  -189,
    -177,  -163,  -146,  -127,  -106,  -83,   -57,   -29,   2,     36,    72,    111,   153,
    197,   244,   294,   347,   401,   459,   519,   581,   645,   711,   779,   848,   919,
    991,   1064,  1137,  1210,  1283,  1356,  1428,  1498,  1567,  1634,  1698,  1759,  1817,
    1870,  1919,  1962,  2001,  2032,  2057,  2075,  2085,  2087,  2080,  2063,  2037,  2000,
    1952,  1893,  1822,  1739,  1644,  1535,  1414,  1280,  1131,  970,   794,   605,   402,
    185,   -45,   -288,  -545,  -814,  -1095, -1388, -1692, -2006, -2330, -2663, -3004, -3351,
    -3705, -4063, -4425, -4788, -5153, -5517, -5879, -6237, -6589, -6935, -7271, -7597, -7910,
    -8209, -8491, -8755, -8998, -9219, -9416, -9585, -9727, -9838, -9916, -9959, -9966, -9935,
    -9863, -9750, -9592, -9389, -9139, -8840, -8492, -8092, -7640, -7134, -6574, -5959, -5288,
    -4561, -3776, -2935, -2037, -1082, -70,   998,   2122,  3300,  4533,  5818,  7154,  8540,
    9975,  11455, 12980, 14548, 16155, 17799, 19478, 21189, 22929, 24694, 26482, 28289, 30112,
    31947, 33791, 35640, 37489, 39336, 41176, 43006, 44821, 46617, 48390, 50137, 51853, 53534,
    55178, 56778, 58333, 59838, 61289, 62684, 64019, 65290, 66494, 67629, 68692, 69679, 70590,
    71420, 72169, 72835, 73415, 73908, 74313, 74630, 74856, 74992, 75038};

struct SynthesisTables {
    float window[512];
    float dctFactor[32]; // 1 / (2 cos) factors of the recursive DCT, per level
    SynthesisTables() {
        for (int i = 0; i < 512; ++i) {
            const int base = kWindowBase[i <= 256 ? i : 512 - i];
            const double sign = ((i / 64) & 1) ? -1.0 : 1.0;
            window[i] = static_cast<float>(sign * base / 65536.0);
        }
        // Level with n points uses factors at [n/2 .. n-1].
        for (int n = 2; n <= 32; n *= 2)
            for (int k = 0; k < n / 2; ++k)
                dctFactor[n / 2 + k] =
                    static_cast<float>(0.5 / std::cos(kPi * (2 * k + 1) / (2.0 * n)));
    }
};

const SynthesisTables& Tables() {
    static const SynthesisTables tables;
    return tables;
}

// DCT-II: X[m] = sum_k x[k] cos(pi m (2k + 1) / (2n)), by recursive halving.
template <int N>
inline __attribute__((always_inline)) void Dct(const float* x, float* X, const float* factors) {
    float a[N / 2], b[N / 2], A[N / 2], B[N / 2];
    for (int k = 0; k < N / 2; ++k) {
        a[k] = x[k] + x[N - 1 - k];
        b[k] = (x[k] - x[N - 1 - k]) * factors[N / 2 + k];
    }
    Dct<N / 2>(a, A, factors);
    Dct<N / 2>(b, B, factors);
    for (int m = 0; m < N / 2; ++m) {
        X[2 * m] = A[m];
        X[2 * m + 1] = B[m] + (m + 1 < N / 2 ? B[m + 1] : 0.0f);
    }
}
template <>
inline __attribute__((always_inline)) void Dct<1>(const float* x, float* X, const float*) {
    X[0] = x[0];
}

} // namespace

void SynthesisFilter::Reset() {
    std::memset(history_, 0, sizeof(history_));
    offset_ = 0;
}

PYLO_HOT_KERNEL void SynthesisFilter::Synthesize(const float s[32], float* out, unsigned stride) {
    const SynthesisTables& t = Tables();
    float X[32];
    Dct<32>(s, X, t.dctFactor);
    offset_ = (offset_ + 1024 - 64) & 1023;
    const unsigned o = offset_;
    float* v = history_ + o;
    // V[i] = sum_k cos((16 + i)(2k + 1) pi / 64) s[k], from the DCT by symmetry.
    for (int i = 0; i < 16; ++i)
        v[i] = X[16 + i];
    v[16] = 0.0f;
    for (int i = 17; i < 48; ++i)
        v[i] = -X[48 - i];
    v[48] = -X[0];
    for (int i = 49; i < 64; ++i)
        v[i] = -X[i - 48];
    // The window reads V[o + 128 i + j] and V[o + 128 i + 96 + j] (mod 1024)
    // for j < 32; as o is a multiple of 64 neither run wraps.
    const float* d = t.window;
    float sum[32] = {};
    for (int i = 0; i < 8; ++i) {
        const float* a = history_ + ((o + i * 128) & 1023);
        const float* b = history_ + ((o + i * 128 + 96) & 1023);
        const float* da = d + i * 64;
        const float* db = d + i * 64 + 32;
        for (int j = 0; j < 32; ++j)
            sum[j] += a[j] * da[j] + b[j] * db[j];
    }
    for (int j = 0; j < 32; ++j)
        out[j * stride] = sum[j];
}

} // namespace pylo::mp3core
