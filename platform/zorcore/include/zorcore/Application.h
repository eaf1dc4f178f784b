#pragma once
#include "zorcore/DrawingSupplier.h"

namespace brim {

// The host application's workspace: it owns the drawing supplier that the
// application's windows and dialogs use.
class ZOR_API Workspace {
  public:
    Workspace();
    ~Workspace();
    penwright::Supplier& DrawingSupplier() { return *supplier_; }

  private:
    std::unique_ptr<penwright::Supplier> supplier_;
};

// The host application object, one per process.
class ZOR_API Application {
  public:
    static Application& Instance();
    Workspace& GetWorkspace() { return workspace_; }

  private:
    Application() = default;
    Workspace workspace_;
};

} // namespace brim
