#include "plugin/EncoderRatePreview.h"

namespace pylo {

// The encoder library has no handle interface yet: every preview is refused,
// which leaves VBR rates unchanged and the quality texts without a rate.
bool PreviewEncoderSampleRate(int32_t, int32_t, int32_t, bool, int32_t, int32_t& rateOut) {
    rateOut = 0;
    return false;
}

} // namespace pylo
