#pragma once
#include "pylo/bits/BitReader.h"

#include <cstddef>
#include <cstdint>

namespace mp3info {

constexpr size_t kSbrPayloadCapacity = 512;

// Finds the SBR payload in a frame's ancillary data. `reader` stands at the
// first ancillary bit, `fromMainDataStart` is how many bits past the start of
// the frame's main data that is. Returns the payload length in bytes (0 when
// there is none); byte 0 holds the tag and the first four SBR bits. The caller's
// reader is not moved.
size_t ExtractSbrPayload(pylo::bits::BitReader reader, size_t fromMainDataStart,
                         size_t ancillaryBits, bool singleChannel,
                         uint8_t (&payload)[kSbrPayloadCapacity]);

} // namespace mp3info
