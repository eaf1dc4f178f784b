#pragma once
#include "Layer3Tables.h"
#include "Requantizer.h"
#include "Scalefactors.h"
#include "mp3core/FrameHeader.h"

#include <cstdint>

namespace pylo::mp3core {

// Joint-stereo processing of one granule on the dequantised lines (coded
// order): mid/side, and intensity stereo with the MPEG-1 or the MPEG-2 rule.
// `layout` and `rightSf` describe the right channel, whose scalefactors carry
// the intensity positions. `count` is the number of lines
// that may be non-zero in either channel; it is raised where intensity fills
// the right channel.
void ProcessJointStereo(const FrameHeader& header, const BandEdges& edges,
                        const GranuleLayout& layout, const Scalefactors& rightSf, float left[576],
                        float right[576], unsigned& count);

} // namespace pylo::mp3core
