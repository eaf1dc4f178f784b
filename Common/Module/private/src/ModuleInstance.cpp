#include "module/ModuleInstance.h"

namespace pylo::module {
namespace {
void* sDLLInstance = nullptr;
} // namespace

bool SetModuleInstance(void* instance, int reason, void*) {
    if (reason == kProcessAttach)
        sDLLInstance = instance;
    else if (reason == kProcessDetach)
        sDLLInstance = nullptr;
    return true;
}

void* GetModuleInstance() {
    return sDLLInstance;
}

} // namespace pylo::module
