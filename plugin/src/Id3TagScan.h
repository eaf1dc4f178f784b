#pragma once
#include "zorcore/IByteStream.h"

#include <cstdint>

namespace pylo {

// Finds the 128-byte ID3v1 trailer ("TAG" at size - 128). True when present;
// length is 128 then and 0 otherwise. Stream errors give false.
bool FindId3v1Trailer(zorcore::IByteStream& stream, uint64_t& length);

// Reads the 10-byte ID3v2 header at offset 0. True for a usable header
// (major version 0 to 4, a non-zero size); length is the tag size + 10 then,
// 0 otherwise. The version bytes keep what was read even when the result is
// false. A footer is not counted; the flags are not looked at. Stream errors
// give false with the outputs as far as they were set.
bool ParseId3v2Header(zorcore::IByteStream& stream, uint64_t& length, int32_t& majorVersion,
                      int32_t& revision);

// Neither scanner restores the stream position.

} // namespace pylo
