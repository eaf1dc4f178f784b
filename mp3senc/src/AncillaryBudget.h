#pragma once
#include <cstdint>

namespace pylo::mp3senc {

// Ancillary carriage of the frame writer: how many bits each frame sets aside
// behind its main data for the original-length record and the payload.
constexpr unsigned kRecordBits = 80;

// Bits per frame for an ancillary bitrate: rate x samples per frame / sample rate,
// or 64 when the rate is 0, rounded down to whole bytes.
unsigned AncillaryBudgetBits(uint32_t ancillaryBitrate, uint32_t sampleRate,
                             unsigned granulesPerFrame);

// Bits to reserve per granule: the payload still to place (at most the budget), plus
// the record while it is pending, spread over the frame's granules.
unsigned AncillaryBitsPerGranule(unsigned budgetBits, uint32_t payloadBytes, bool recordPending,
                                 unsigned granulesPerFrame);

} // namespace pylo::mp3senc
