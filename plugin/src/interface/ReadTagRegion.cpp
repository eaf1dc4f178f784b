// Copying bytes of an open file's ID3 tags. Not available yet: answers as an unsupported operation.
#include "plugin/PyloMp3Interface.h"

namespace pylo {

int32_t PyloMp3Interface::ReadTagRegion(ReadHandle* handle, uint64_t kind, uint64_t offset,
                                        uint64_t count, void* buffer) {
    return Base::ReadTagRegion(handle, kind, offset, count, buffer);
}

} // namespace pylo
