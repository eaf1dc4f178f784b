#pragma once
#include "sbr/SbrBandTables.h"
#include "sbr/SbrConfig.h"

#include <cstdint>

namespace mp3info {

// The HF generator's patches: which low bands are copied to which high bands.
struct SbrPatches {
    static constexpr int kMaxPatches = 6;
    struct Patch {
        int32_t sourceStart = 0;
        int32_t sourceEnd = 0;
        int32_t targetStart = 0;
        int32_t width = 0;
    };
    Patch patch[kMaxPatches];
    int32_t count = 0;
    int32_t levelRow = 0; // row of HF-generator levels chosen by the crossover frequency
};

// Sets the patches up from the band tables at output rate `outputRate`;
// `extraField` is the channel's 3-bit field. 0 on success, 1 on failure.
int SbrSetupPatches(const SbrBandTables& tables, int32_t outputRate, const SbrConfig& config,
                    int32_t extraField, SbrPatches& patches);

} // namespace mp3info
