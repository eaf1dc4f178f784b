#pragma once
#include "pylo/host/FileFormat.h"

#include <cstdint>

namespace pylo::host {

// Host object of selector 17: start writing a file.
class WriteStartRequest : public HostRequest {
  public:
    virtual const char16_t* GetFilePath() = 0; // slot 2
    virtual void Reserved3() {}
    virtual FileFormat* GetFormat() = 0;   // slot 4
    virtual void Slot5(int32_t value) = 0; // slot 5: given 16 once
    virtual void Reserved6() {}
    virtual void SetFormatDescription(const char16_t* text) = 0; // slot 7
    virtual void Reserved8() {}
    virtual void SetWriter(void* writeHandle) = 0; // slot 9: host owns it from here
};

} // namespace pylo::host
