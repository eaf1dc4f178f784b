/*
 * Resets a configuration to fixed values, with the mode as the caller's only choice; setupCheck 40
 * passes the channel set-up test because 40 * 0.05 truncates to 2.
 */
#include "sbr/SbrConfig.h"

namespace mp3info {

void SbrConfigDefaults(SbrConfig& config, int32_t mode) {
    config = SbrConfig{};
    config.mode = mode;
    config.channelSetting1 = 2;
    config.unused2 = 2;
    config.unused3 = 0;
    config.channelSetting4 = 4;
    config.lowestSourceBand = 1;
    config.patchGap = 0;
    config.unused7 = 1000.0f;
    config.crcRequired = 1;
    config.synthesisGain = 1.0f;
    config.synthesisGain2 = 1.0f;
    config.unused11 = 0;
    config.setupCheck = 40;
    config.unused13 = 0.05f;
    config.hfSetting14 = 0;
    config.hfSetting15 = 12;
}

} // namespace mp3info
