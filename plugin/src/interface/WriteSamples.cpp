// Writing one block of samples. Not available yet: answers as an unsupported operation.
#include "plugin/PyloMp3Interface.h"

namespace pylo {

int32_t PyloMp3Interface::WriteSamples(WriteHandle* handle, host::SampleBlock* block) {
    return Base::WriteSamples(handle, block);
}

} // namespace pylo
