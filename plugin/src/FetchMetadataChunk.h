#pragma once
#include "pylo/host/FileFormat.h"

#include <cstdint>
#include <vector>

namespace pylo {

// Copies the first readable metadata chunk of the format whose type equals
// the given GUID text into bytes. True when one was read whole; false when
// none was, or when the first matching chunk is 4 GiB or larger.
bool FetchMetadataChunk(host::FileFormat& source, const char* chunkType,
                        std::vector<uint8_t>& bytes);

} // namespace pylo
