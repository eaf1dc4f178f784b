#pragma once

namespace pylo::mp3core {

// Constant tables of the polyphase synthesis filterbank.
struct SynthesisTables {
    // The synthesis window D[i] (ISO/IEC 11172-3 table B.3), full scale 1.0,
    // with the signs of the V vector's mirrored halves folded in: the filter
    // stores X[.] where V holds -X[.], so the window negates those taps.
    alignas(64) float window[512];
    // 1 / (2 cos) factors of the recursive DCT; the level with n points uses
    // those at [n/2 .. n-1].
    float dctFactor[32];

    SynthesisTables();
};

const SynthesisTables& GetSynthesisTables();

} // namespace pylo::mp3core
