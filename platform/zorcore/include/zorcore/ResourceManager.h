#pragma once
#include "zorcore/Export.h"

#include <cstddef>
#include <string>

namespace zorui {

// One resource that a module carries: its type ("XML"), its name (matched
// without regard to case, as resource names are) and its bytes.
struct ModuleResource {
    const char* type;
    const char* name;
    const unsigned char* data;
    size_t size;
};

// A module makes its resources known when it is attached and withdraws them
// when it is detached; the table must stay valid in between.
ZOR_API void RegisterModuleResources(void* moduleInstance, const ModuleResource* table,
                                     size_t count);
ZOR_API void UnregisterModuleResources(void* moduleInstance);

// The UI framework's resource manager for one loaded module, identified by
// its module instance handle.
class ZOR_API OS_ResourceManager {
  public:
    explicit OS_ResourceManager(void* moduleInstance) : instance_(moduleInstance) {}
    void* ModuleInstance() const { return instance_; }

    // The bytes of the module's resource of that type and name; false when
    // the module has none.
    bool LoadResource(const char* type, const char* name, std::string& bytes) const;

  private:
    void* instance_;
};

} // namespace zorui
