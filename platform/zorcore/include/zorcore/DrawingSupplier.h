#pragma once
#include "zorcore/Export.h"

#include <memory>

namespace penwright {

// The drawing library's supplier of the operating system's drawing services.
// Nothing draws in this build; the object only exists.
class ZOR_API Supplier {};

ZOR_API std::unique_ptr<Supplier> NewOSSupplier();

} // namespace penwright
