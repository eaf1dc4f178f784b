#pragma once
#include "pylo/host/MessageSink.h"

namespace pylo::host {

// The common head of the host objects whose slot 1 gives the message sink of
// the call (selectors 3, 4, 5, 6, 13, 14, 15, 17, 18 and 19).
class HostRequest {
  public:
    virtual ~HostRequest() = default;          // slot 0
    virtual MessageSink* GetMessageSink() = 0; // slot 1: the sink, or null
};

} // namespace pylo::host
