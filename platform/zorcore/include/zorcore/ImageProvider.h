#pragma once
#include "zorcore/DrawingSupplier.h"
#include "zorcore/ResourceManager.h"

namespace panl {

// The UI toolkit's image provider, built on a module's resources and a
// drawing supplier. It hands out no images in this build.
class ZOR_API ImageProvider {
  public:
    ImageProvider(zorui::OS_ResourceManager* resources, penwright::Supplier* supplier)
        : resources_(resources), supplier_(supplier) {}
    zorui::OS_ResourceManager* Resources() const { return resources_; }
    penwright::Supplier* DrawingSupplier() const { return supplier_; }

  private:
    zorui::OS_ResourceManager* resources_;
    penwright::Supplier* supplier_;
};

} // namespace panl
