// Fitting a proposed export format. Not available yet: answers as an unsupported operation.
#include "plugin/PyloMp3Interface.h"

namespace pylo {

int32_t PyloMp3Interface::NegotiateExportFormat(host::FormatNegotiation* request) {
    return Base::NegotiateExportFormat(request);
}

} // namespace pylo
