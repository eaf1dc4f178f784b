#pragma once
#include "zorcore/Guid.h"

namespace pylo {

// The published subformat identifiers of the extensible wave format that the
// module knows.
enum class WaveSubformat { Pcm, IeeeFloat, ALaw, MuLaw, Adpcm, BFormatPcm, BFormatFloat };

const zorcore::Guid& SubformatGuid(WaveSubformat subformat);

} // namespace pylo
