// Delivering sample frames of an open file. Not available yet: answers as an unsupported operation.
#include "plugin/PyloMp3Interface.h"

namespace pylo {

int32_t PyloMp3Interface::ReadSamples(ReadHandle* handle, host::ReadRequest* request) {
    return Base::ReadSamples(handle, request);
}

} // namespace pylo
