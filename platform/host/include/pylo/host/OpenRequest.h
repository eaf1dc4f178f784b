#pragma once
#include "pylo/host/HostRequest.h"

#include <cstdint>

namespace pylo::host {

// Host object of selector 5: a file to open for reading.
class OpenRequest : public HostRequest {
  public:
    virtual const char16_t* GetFilePath() = 0; // slot 2
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void SetReader(void* readHandle) = 0; // slot 5: host owns it from here
    virtual void Reserved6() {}
    virtual void SetSampleFormat(int32_t shortCode) = 0; // slot 7
    virtual void Reserved8() {}
    virtual void SetFormatDescription(const char16_t* text) = 0; // slot 9
    virtual void Reserved10() {}
    virtual void SetBitrate(int32_t bitsPerSecond) = 0; // slot 11
};

} // namespace pylo::host
