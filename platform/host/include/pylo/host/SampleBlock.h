#pragma once
#include "pylo/host/FileFormat.h"

#include <cstdint>

namespace pylo::host {

// Host object of selector 18: one block of samples to write, one array per
// channel in the sample type of its format.
class SampleBlock : public HostRequest {
  public:
    virtual uint64_t GetPosition() = 0;                      // slot 2: first sample frame
    virtual uint64_t GetFrameCount() = 0;                    // slot 3
    virtual const void* GetChannelData(int32_t channel) = 0; // slot 4: null when missing
    virtual FileFormat* GetFormat() = 0;                     // slot 5
};

} // namespace pylo::host
