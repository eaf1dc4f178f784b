#pragma once

#include <cstdint>

namespace pylo::host {

// Host object of selector 7: sample frames wanted, one float buffer per channel.
class ReadRequest {
  public:
    virtual ~ReadRequest() = default;                     // slot 0
    virtual uint64_t GetStartFrame() = 0;                 // slot 1
    virtual int32_t GetFrameCount() = 0;                  // slot 2
    virtual float* GetChannelBuffer(int32_t channel) = 0; // slot 3
    virtual void Reserved4() {}
    virtual void SetFramesRead(uint64_t frames) = 0; // slot 5
    virtual void SetLength(uint64_t frames) = 0;     // slot 6: the exact length
};

} // namespace pylo::host
