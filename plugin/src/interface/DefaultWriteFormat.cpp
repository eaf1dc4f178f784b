// The format proposed for writing. Not available yet: answers as an unsupported operation.
#include "plugin/PyloMp3Interface.h"

namespace pylo {

int32_t PyloMp3Interface::DefaultWriteFormat(host::FileFormat* format) {
    return Base::DefaultWriteFormat(format);
}

} // namespace pylo
