// Starting to write a file. Not available yet: answers as an unsupported operation.
#include "plugin/PyloMp3Interface.h"

namespace pylo {

int32_t PyloMp3Interface::BeginWrite(host::WriteStartRequest* request, WriteHandle** created) {
    return Base::BeginWrite(request, created);
}

} // namespace pylo
