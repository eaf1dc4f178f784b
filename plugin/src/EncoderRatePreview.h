#pragma once
#include <cstdint>

namespace pylo {

// Opens and sets up a throw-away encoder for these settings to learn the
// output sample rate it would produce. rateOut is 0 when it refuses. No
// samples are encoded and no file is touched.
bool PreviewEncoderSampleRate(int32_t sampleRate, int32_t channels, int32_t bitrate, bool isVbr,
                              int32_t qualityIndex, int32_t& rateOut);

} // namespace pylo
