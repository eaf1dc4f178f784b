// Opening a file for reading. No reader exists yet, so every open fails as
// one without a reader object does: the user is told and -1 returned.
#include "plugin/PyloMp3Interface.h"
#include "zorcore/Localizer.h"

namespace pylo {

int32_t PyloMp3Interface::OpenForRead(host::OpenRequest*) {
    ReportError(zorcore::Localizer::Localize(
        "$$$/PyloPlugIns/PyloMp3/DecodeInitializeError=Unable to initialize for decoding."));
    return host::kFailed;
}

} // namespace pylo
