#pragma once
#include "GranuleSubbands.h"
#include "Layer3Tables.h"
#include "Requantizer.h"

namespace pylo::mp3core {

// Alias reduction of the long-block part of a granule (coded order), over the
// subband boundaries below `subbands`.
void ReduceAliasing(float xr[576], const GranuleLayout& layout, unsigned subbands);

// The hybrid filterbank's second stage for one channel: IMDCT with the block
// type's window, overlap-add with the previous granule and frequency
// inversion. Short-block lines are taken in coded order and reordered here.
class HybridFilter {
  public:
    void Reset();
    // Transforms subbands 0..subbands-1; the ones above only release their
    // overlap. `out` gets time slot t of subband sb at line[sb][t].
    // `mixedFlag` is the side information's mixed_block_flag: with it the two
    // lowest subbands take the normal window whatever the block type.
    void Process(const float xr[576], const GranuleLayout& layout, unsigned blockType,
                 bool mixedFlag, const BandEdges& edges, unsigned subbands, GranuleSubbands& out);

  private:
    // The second halves of the last granule's transforms, already inverted,
    // in the layout of the output; padding slots stay 0.
    GranuleSubbands overlap_{};
};

} // namespace pylo::mp3core
