#pragma once
#include "plugin/PyloMp3PrivateSettings.h"
#include "zorcore/UString.h"

#include <cstdint>

namespace pylo {

// Operations of the export settings on the bitrate tables and the encoder.

// Bits per second used for size estimates: BitsPerSecond for CBR, the
// quality's nominal figure for VBR. The sample rate does not enter it.
int32_t NominalBitrate(const PyloMp3PrivateSettings& settings, int32_t channels,
                       int32_t sampleRate);

// CBR only: when the table row of BitsPerSecond would not keep the sample
// rate, moves BitsPerSecond to the table bitrate fitted to that rate.
// True when it was changed.
bool FitBitrateToSampleRate(PyloMp3PrivateSettings& settings, int32_t channels, int32_t sampleRate);

// The rate a VBR encoder produces from this input rate (capped at 48,000 Hz
// first). sampleRate becomes that rate, or 0 when the encoder refuses.
bool VbrEncoderSampleRate(const PyloMp3PrivateSettings& settings, int32_t channels,
                          int32_t& sampleRate);

// "Name (rate Hz)" for the VBR quality, or the name alone when the encoder
// refuses; the long form adds the clause naming an equivalent CBR bitrate.
zorcore::UString VbrQualityText(const PyloMp3PrivateSettings& settings, int32_t channels,
                                int32_t sampleRate, bool longForm);

} // namespace pylo

namespace pylo {

// The decimal kbps figure of a bitrate as texts show it: (bps + 500) / 1000,
// truncated toward zero.
zorcore::UString KbpsText(int32_t bitsPerSecond);

} // namespace pylo
