#pragma once
#include "GranuleSubbands.h"

namespace pylo::mp3core {

// Polyphase synthesis filterbank of one channel: a granule of subband samples
// in, 576 PCM samples out, full scale 1.0.
class SynthesisFilter {
  public:
    // The V vector: 16 blocks of 64, the newest block at `offset`.
    struct History {
        unsigned offset = 0;
        alignas(64) float v[1024] = {};
    };

    void Reset();
    // Writes 576 samples to out[0..575].
    void Synthesize(const GranuleSubbands& in, float* out);
    // Both channels of a stereo granule in one pass, interleaved into out.
    static void SynthesizeStereo(SynthesisFilter& left, SynthesisFilter& right,
                                 const GranuleSubbands& inLeft, const GranuleSubbands& inRight,
                                 float* out);

  private:
    History history_;
};

} // namespace pylo::mp3core
