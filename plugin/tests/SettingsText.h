#pragma once
#include "plugin/PyloMp3PrivateSettings.h"

#include <cstdint>
#include <string>

namespace pylo::test {

// The settings text of a record with these three values.
inline std::u16string SettingsText(int32_t bps, int32_t type, int32_t quality) {
    PyloMp3PrivateSettings settings;
    settings.SetBitsPerSecond(bps);
    settings.SetCompressionType(type);
    settings.SetCompressionQuality(quality);
    return settings.ToString();
}

} // namespace pylo::test
