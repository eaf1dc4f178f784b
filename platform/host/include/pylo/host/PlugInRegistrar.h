#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pylo::host {

// File name extensions of a format, without the dot.
using ExtensionList = std::vector<std::string>;

// Host object of selector 0: the module tells the host who it is. Texts are
// valid for the call only.
class PlugInRegistrar {
  public:
    virtual ~PlugInRegistrar() = default;                               // slot 0
    virtual void SetInterfaceVersion(int32_t major, int32_t minor) = 0; // slot 1
    virtual void Reserved2() {}
    virtual void SetPlugInIdentity(const char* classId, const char16_t* name) = 0; // slot 3
    virtual void AddReadFormat(const char16_t* name, int32_t zero, const ExtensionList* extensions,
                               int32_t zero2) = 0; // slot 4
    virtual void AddWriteFormat(const char16_t* name, int32_t zero, const ExtensionList* extensions,
                                int32_t zero2) = 0; // slot 5
};

} // namespace pylo::host
