#pragma once
#include "MainDataReader.h"
#include "mp3core/FrameHeader.h"
#include "mp3core/SideInfo.h"

#include <cstdint>

namespace pylo::mp3core {

// Scalefactors of one granule and channel. `longBands` hold bands 0..21 and
// `shortBands` bands 0..12 per window; the last band of each kind carries no
// scalefactor of its own (0). For the intensity-coded channel of MPEG-2 the
// largest legal value per band is kept in `isLimitLong/Short` (values that
// reach it mark bands that are not intensity coded).
struct Scalefactors {
    uint8_t longBands[22] = {};
    uint8_t shortBands[13][3] = {};
    bool preflag = false;
    uint8_t intensityScale = 0; // MPEG-2 only
    uint8_t isLimitLong[22] = {};
    uint8_t isLimitShort[13] = {};
};

// MPEG-1: `previous` is granule 0 of the same channel (used where scfsi is set
// in granule 1).
void ReadScalefactorsMpeg1(MainDataReader& r, const GranuleChannelInfo& g, const uint8_t scfsi[4],
                           unsigned granule, const Scalefactors& previous, Scalefactors& out);

// MPEG-2 and 2.5: `intensityChannel` is true for the right channel of a frame
// with intensity stereo.
void ReadScalefactorsLsf(MainDataReader& r, const GranuleChannelInfo& g, bool intensityChannel,
                         Scalefactors& out);

} // namespace pylo::mp3core
