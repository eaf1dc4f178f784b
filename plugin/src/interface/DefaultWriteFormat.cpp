// The format proposed for writing: stereo, 44,100 Hz, 32-bit float.
#include "plugin/PyloMp3Interface.h"

namespace pylo {

int32_t PyloMp3Interface::DefaultWriteFormat(host::FileFormat* format) {
    format->SetChannelCount(2);
    format->SetSampleRate(44100);
    format->SetSampleType(host::kSampleFloat);
    return host::kOk;
}

} // namespace pylo
