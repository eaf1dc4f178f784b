#pragma once
#include "pylo/host/PyloEntry.h"

#include <cstdint>
#include <string>

namespace pylohost {

// A module file loaded with dlopen, and its PyloInterface. Unloaded when
// destroyed. Errors of the framework raised by the module pass through Call.
class ModuleLibrary {
  public:
    explicit ModuleLibrary(const std::string& path); // std::runtime_error when it cannot load
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    int32_t Call(int32_t selector, void* handle, void* hostObject) const;
    const std::string& Path() const { return path_; }

    // The built module beside the test host: <folder of pylo-host>/../Mp3.pylo.
    static std::string DefaultPath();

  private:
    std::string path_;
    void* library_ = nullptr;
    pylo::host::PyloInterfaceFunction entry_ = nullptr;
};

} // namespace pylohost
