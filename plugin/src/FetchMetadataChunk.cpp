/*
 * Searches a format's metadata chunks for a GUID type and copies the first match that can be read.
 */
#include "FetchMetadataChunk.h"

#include "zorcore/Guid.h"

namespace pylo {

bool FetchMetadataChunk(host::FileFormat& source, const char* chunkType,
                        std::vector<uint8_t>& bytes) {
    bytes.clear();
    const zorcore::Guid wanted(chunkType);
    for (int32_t i = 0; i < source.GetChunkCount(); ++i) {
        char type[host::kChunkTypeCapacity] = {};
        uint64_t size = 0;
        uint32_t word = 0;
        if (!source.GetChunkInfo(i, type, &size, &word))
            continue;
        // Guarantees a terminator before the text is parsed as a GUID.
        type[host::kChunkTypeCapacity - 1] = '\0';
        if (zorcore::Guid(type) != wanted)
            continue;
        if (size >= (uint64_t{1} << 32))
            return false;
        bytes.resize(size);
        // A failed read moves on to the next matching chunk; bytes is cleared if none succeeds.
        if (source.ReadChunk(i, bytes.data(), 0, size))
            return true;
    }
    bytes.clear();
    return false;
}

} // namespace pylo
