/*
 * Computes how many ancillary bits a frame may carry and how many each granule must reserve for
 * them.
 */
#include "AncillaryBudget.h"

namespace pylo::mp3senc {

unsigned AncillaryBudgetBits(uint32_t ancillaryBitrate, uint32_t sampleRate,
                             unsigned granulesPerFrame) {
    if (ancillaryBitrate == 0 || sampleRate == 0)
        return 64;
    // The 64-bit product cannot overflow. 10000 bit/s at 44100 Hz with two granules gives 261, cut
    // to 256.
    const uint64_t bits = uint64_t{ancillaryBitrate} * 576u * granulesPerFrame / sampleRate;
    return static_cast<unsigned>(bits & ~uint64_t{7});
}

unsigned AncillaryBitsPerGranule(unsigned budgetBits, uint32_t payloadBytes, bool recordPending,
                                 unsigned granulesPerFrame) {
    unsigned bits = 0;
    // Comparing in bytes keeps a huge payload from overflowing when multiplied by 8.
    if (payloadBytes > 0)
        bits = payloadBytes < budgetBits / 8 ? payloadBytes * 8 : budgetBits;
    if (recordPending)
        bits += kRecordBits;
    return granulesPerFrame ? bits / granulesPerFrame : bits;
}

} // namespace pylo::mp3senc
