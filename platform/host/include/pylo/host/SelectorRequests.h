#pragma once
#include "pylo/host/HostRequest.h"

#include <cstdint>

namespace pylo::host {

// Host objects of the selectors whose meaning belongs to the host (3, 4, 8
// and 9); the module only passes them on or fetches the values named here.

class Selector3Request : public HostRequest {};

class Selector4Request : public HostRequest {
  public:
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Slot6(int32_t value) = 0; // slot 6: given 0 before the call
};

class Selector8Request {
  public:
    virtual ~Selector8Request() = default; // slot 0
    virtual uint64_t Slot1() = 0;          // slot 1
    virtual uint64_t Slot2() = 0;          // slot 2
    virtual int32_t Slot3() = 0;           // slot 3
};

class Selector9Request {
  public:
    virtual ~Selector9Request() = default; // slot 0
};

} // namespace pylo::host
