#include "module/ModuleInstance.h"

#include "module/ModuleResourceTable.h"

namespace pylo::module {
namespace {
void* sDLLInstance = nullptr;
} // namespace

// Attaching also makes the module's built-in resources known under its
// instance, and detaching withdraws them.
bool SetModuleInstance(void* instance, int reason, void*) {
    if (reason == kProcessAttach) {
        if (sDLLInstance != nullptr)
            zorui::UnregisterModuleResources(sDLLInstance);
        sDLLInstance = instance;
        size_t count = 0;
        const zorui::ModuleResource* table = ModuleResourceTable(count);
        if (instance != nullptr)
            zorui::RegisterModuleResources(instance, table, count);
    } else if (reason == kProcessDetach) {
        if (sDLLInstance != nullptr)
            zorui::UnregisterModuleResources(sDLLInstance);
        sDLLInstance = nullptr;
    }
    return true;
}

void* GetModuleInstance() {
    return sDLLInstance;
}

} // namespace pylo::module
