#pragma once
#include "zorcore/Export.h"

namespace zorui {

// The UI framework's resource manager for one loaded module, identified by
// its module instance handle.
class ZOR_API OS_ResourceManager {
  public:
    explicit OS_ResourceManager(void* moduleInstance) : instance_(moduleInstance) {}
    void* ModuleInstance() const { return instance_; }

  private:
    void* instance_;
};

} // namespace zorui
