#pragma once

#include <memory>

namespace pylo {

// A read or write handle as the host holds it: one owning pointer to the
// module's reader or writer object. Destroying the handle destroys the object.
template <class Object> struct PyloHandle { std::unique_ptr<Object> object; };

} // namespace pylo
