#pragma once
#include <cstdint>

namespace mp3info {

// Settings of the SBR side; the frame parser uses the defaults of mode 2.
struct SbrConfig {
    int32_t mode = 0;            // stored with each channel
    int32_t channelSetting1 = 0; // stored with each channel
    int32_t unused2 = 0;
    int32_t unused3 = 0;
    int32_t channelSetting4 = 0;  // stored with each channel
    int32_t lowestSourceBand = 0; // lowest source band of the HF patches
    int32_t patchGap = 0;
    float unused7 = 0.0f;
    int32_t crcRequired = 0; // 1: every payload must carry a CRC
    float synthesisGain = 0.0f;
    float synthesisGain2 = 0.0f;
    int32_t unused11 = 0;
    int32_t setupCheck = 0; // trunc(setupCheck * 0.05) must be 2
    float unused13 = 0.0f;
    int32_t hfSetting14 = 0;
    int32_t hfSetting15 = 0;
};

void SbrConfigDefaults(SbrConfig& config, int32_t mode);

} // namespace mp3info
