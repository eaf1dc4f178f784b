#pragma once
#include "sbr/SbrHeader.h"

#include "pylo/bits/BitReader.h"

namespace mp3info {

// Reads a transmitted header over `header` and sets its status word.
// `pairElement` tells whether the element is a channel pair.
void SbrReadHeader(SbrHeader& header, pylo::bits::BitReader& reader, bool pairElement);

} // namespace mp3info
