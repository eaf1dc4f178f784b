#pragma once
#include "VbriSeekTable.h"

#include <cstddef>
#include <cstdint>

namespace pylo::mp3senc {

// Feeds the VBRI seek table from the output frames of a VBR stream: every frame's
// position in a file that would start with a header frame as long as the first
// frame (that size stands in for the header frame, which is never written).
class VbrFrameCollector {
  public:
    // Returns the frame's length in bytes, or 0 when its header is not a Layer III
    // frame header.
    uint32_t Feed(const uint8_t* frame, size_t size);
    const VbriSeekTable& Table() const { return table_; }

  private:
    VbriSeekTable table_;
    uint32_t headerFrameBytes_ = 0;
    uint32_t position_ = 0;
    bool first_ = true;
};

} // namespace pylo::mp3senc
