#pragma once
#include "pylo/host/FileFormat.h"

namespace pylo::host {

// Host object of selector 19: finish writing.
class WriteEndRequest : public HostRequest {
  public:
    virtual bool Slot2() = 0;            // slot 2: a flag passed on
    virtual FileFormat* GetFormat() = 0; // slot 3
};

} // namespace pylo::host
