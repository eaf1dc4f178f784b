#include "zorcore/DrawingSupplier.h"

namespace penwright {

std::unique_ptr<Supplier> NewOSSupplier() {
    return std::make_unique<Supplier>();
}

} // namespace penwright
