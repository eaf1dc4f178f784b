// Copying raw bytes of an open file's ID3v1 trailer or ID3v2 tag.
#include "plugin/PyloMp3Interface.h"

namespace pylo {

int32_t PyloMp3Interface::ReadTagRegion(ReadHandle* handle, uint64_t kind, uint64_t offset,
                                        uint64_t count, void* buffer) {
    if (kind != PyloMp3Decoder::kId3v1Trailer && kind != PyloMp3Decoder::kId3v2Tag)
        return host::kBadRegionKind;
    if (!handle->object)
        return host::kFailed;
    return handle->object->ReadTagRegion(static_cast<int>(kind), offset, count, buffer)
               ? host::kOk
               : host::kFailed;
}

} // namespace pylo
