#pragma once

namespace pylo::mp3core {

// Constant tables of the hybrid filterbank's second stage.
struct HybridTables {
    // The transforms for vector lanes that run across subbands. A long
    // block is an 18-point DCT-IV, C[m] = sum_k x[k] cos(pi (2m + 1)(2k + 1) / 72),
    // whose outputs unfold to the 36 of the IMDCT: z[n] = C[n + 9] for n < 9,
    // -C[26 - n] for n < 27 and -C[n - 27] above. longLanes[type][n][j] is the
    // window times that sign, with the frequency inversion of a subband of
    // parity j & 1: lanes are loaded from the first subband's parity on.
    // Short-block coefficients are repeated over kBroadcast lanes, so that a
    // vector of up to that many lanes loads one as it is.
    static constexpr unsigned kLanePattern = 16;
    static constexpr unsigned kBroadcast = 8;
    // The DCT-IV by a 9-point complex DFT (3 x 3): t[n] = (x[2n] + i x[17 - 2n])
    // times e^(-i pi (4n + 1) / 72), T = DFT(t), then C[2k] = Re and
    // C[17 - 2k] = -Im of T[k] e^(-i pi k / 18). Each as cos, sin.
    struct Rotation {
        float c, s;
    };
    Rotation dftIn[9];
    Rotation dftTwiddle[3][3]; // e^(-2 pi i n2 k1 / 9)
    Rotation dftOut[9];
    alignas(64) float longLanes[3][36][kLanePattern];
    // Short blocks: the windowed 12-point transform, [output][line], and the
    // frequency inversion of odd outputs, laid out like longLanes.
    alignas(64) float shortDct[12][6][kBroadcast];
    alignas(64) float inversionLanes[kLanePattern];
    // Alias reduction butterflies cs[i], ca[i] for i < 8.
    alignas(32) float aliasCs[8];
    alignas(32) float aliasCa[8];

    HybridTables();
};

const HybridTables& GetHybridTables();

} // namespace pylo::mp3core
