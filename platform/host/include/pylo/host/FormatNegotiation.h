#pragma once
#include "pylo/host/FileFormat.h"

#include <cstdint>

namespace pylo::host {

// Host object of selector 14: fit a proposed export format.
class FormatNegotiation : public HostRequest {
  public:
    virtual FileFormat* GetFormat() = 0;              // slot 2
    virtual int32_t GetAdjustPolicy() = 0;            // slot 3
    virtual void SetEstimatedSize(int64_t bytes) = 0; // slot 4
    virtual void Reserved5() {}
    virtual void Slot6(int32_t value) = 0; // slot 6: given 1 once
    virtual void Reserved7() {}
    virtual void Slot8(int32_t value) = 0; // slot 8: given 1 once
    virtual void Reserved9() {}
    virtual void SetFormatDescription(const char16_t* text) = 0; // slot 10
};

} // namespace pylo::host
