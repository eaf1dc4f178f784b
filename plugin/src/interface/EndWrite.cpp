// Finishing a written file. Not available yet: answers as an unsupported operation.
#include "plugin/PyloMp3Interface.h"

namespace pylo {

int32_t PyloMp3Interface::EndWrite(WriteHandle* handle, bool flag, host::FileFormat* format) {
    return Base::EndWrite(handle, flag, format);
}

} // namespace pylo
