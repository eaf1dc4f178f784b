#pragma once
#include <cstdint>

namespace pylo {

// What one VBR quality index stands for. The row for values outside 0 to 4
// has an empty name, an equivalent of 0 kbps and encoder quality 1.
struct VbrQualityRow {
    const char* name;       // localisation key with its default text, or ""
    int32_t equivalentKbps; // CBR figure named in the long quality text
    int32_t encoderQuality; // 1 best .. 5 lowest
    int32_t nominalKbps[3]; // 1 channel, 2 channels, any other count
};

const VbrQualityRow& VbrQualityRowFor(int32_t qualityIndex);

// The encoder's VBR quality for a quality index: 0 gives 5 (4 with six
// channels, which the encoder refuses at 5), 1 gives 4, 2 gives 3, 3 gives 2,
// anything else 1.
int32_t EncoderQualityFor(int32_t qualityIndex, int32_t channels);

// Nominal VBR bitrate in bits per second used for size estimates.
int32_t NominalVbrBitrate(int32_t qualityIndex, int32_t channels);

} // namespace pylo
