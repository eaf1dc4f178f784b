#pragma once
#include "plugin/PyloInterfaceTemplate.h"

namespace pylo {

// The module-side layer of the interface tree; it adds nothing to its base.
template <class Reader, class Writer>
class PyloPrivateInterfaceTemplate : public PyloInterfaceTemplate<Reader, Writer> {
  public:
    ~PyloPrivateInterfaceTemplate() override = default;
};

} // namespace pylo
