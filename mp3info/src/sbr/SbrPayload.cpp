/*
 * Cuts the SBR payload out of a frame's ancillary bits by reading a tag, a one- or two-byte length
 * and a flag in that order, returning 0 as soon as a check fails.
 */
#include "sbr/SbrPayload.h"

#include <algorithm>

namespace mp3info {

size_t ExtractSbrPayload(pylo::bits::BitReader r, size_t fromMainDataStart, size_t ancillaryBits,
                         bool singleChannel, uint8_t (&payload)[kSbrPayloadCapacity]) {
    size_t bytes = std::min<size_t>(ancillaryBits / 8, 510);
    if (bytes == 0)
        return 0;
    r.Skip((8 - (fromMainDataStart & 7)) & 7);
    if (bytes < 2)
        return 0;
    const uint32_t expectedTag = singleChannel ? 15 : 14;
    const uint32_t tag = r.Read(4);
    size_t length = r.Read(8);
    bytes -= 2;
    if (length == 255) {
        if (bytes == 0)
            return 0;
        length += r.Read(8);
        bytes -= 1;
    }
    // Tag bit 1 is ignored, so 12 and 14 pass for two channels; length is at most 508 here,
    // keeping the copy within payload.
    if (length > bytes || (tag | 2u) != expectedTag)
        return 0;
    const uint32_t first = r.Read(4);
    payload[0] = static_cast<uint8_t>(tag * 16 + first);
    if ((first & 8u) == 0)
        return 0;
    for (size_t i = 1; i <= length; ++i)
        payload[i] = static_cast<uint8_t>(r.Read(8));
    return length + 1;
}

} // namespace mp3info
