#include "plugin/PyloMp3Decoder.h"

namespace pylo {

// The information parser that decides mp3PRO is not wired in yet: no file is
// taken for mp3PRO.
bool IsMp3ProFile(const zorcore::UString&) { return false; }

} // namespace pylo
