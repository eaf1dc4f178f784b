// The loader's attach and detach hooks of Mp3.pylo: the module instance
// handle (the base address the library is mapped at) is recorded when the
// library is loaded and cleared when it is unloaded.
#include "module/ModuleInstance.h"

#include <dlfcn.h>

namespace {

void* ThisModule() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ThisModule), &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

__attribute__((constructor)) void OnLibraryAttach() {
    pylo::module::SetModuleInstance(ThisModule(), pylo::module::kProcessAttach, nullptr);
}

__attribute__((destructor)) void OnLibraryDetach() {
    pylo::module::SetModuleInstance(ThisModule(), pylo::module::kProcessDetach, nullptr);
}

} // namespace
