#pragma once
#include "pylohost/HostFileFormat.h"
#include "pylohost/HostSession.h"

#include <cstdint>
#include <memory>

namespace pylohost {

// The host object the module expects with a selector, built with default
// values, and the format object that requests of selectors 14, 15 and 17 to
// 19 refer to (selectors 6 and 13 take the format itself). Unknown selectors
// get an object the module must not call.
class SelectorHostObject {
  public:
    SelectorHostObject(int32_t selector, HostSession& session);

    void* Get() const { return object_; } // the pointer to pass to PyloInterface
    HostFileFormat& Format() { return format_; }
    template <class T> T& As() { return *static_cast<T*>(owner_.get()); }

  private:
    template <class Interface, class T, class... Args> void Make(Args&&... args);

    HostFileFormat format_;
    std::shared_ptr<void> owner_;
    void* object_ = nullptr;
};

// A non-null handle for calls that only check that one is there. The module
// must never use or destroy it: it is no reader or writer.
struct PlaceholderHandle {
    void* words[8] = {};
};

} // namespace pylohost
