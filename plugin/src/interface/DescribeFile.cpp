// Describing an open file to the host. Not available yet: answers as an unsupported operation.
#include "plugin/PyloMp3Interface.h"

namespace pylo {

int32_t PyloMp3Interface::DescribeFile(ReadHandle* handle, host::FileFormat* format) {
    return Base::DescribeFile(handle, format);
}

} // namespace pylo
