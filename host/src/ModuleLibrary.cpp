/*
 * Loads a module, finds its entry function and forwards calls to it; the library stays loaded as
 * long as the object lives.
 */
#include "pylohost/ModuleLibrary.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdexcept>
#include <unistd.h>

namespace pylohost {

ModuleLibrary::ModuleLibrary(const std::string& path) : path_(path) {
    // RTLD_NOW makes unresolved symbols fail here rather than during a later call.
    library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_)
        throw std::runtime_error("cannot load " + path + ": " + dlerror());
    entry_ = reinterpret_cast<pylo::host::PyloInterfaceFunction>(
        dlsym(library_, pylo::host::kPyloInterfaceName));
    if (!entry_) {
        // The destructor does not run when a constructor throws, so the library has to be closed
        // by hand.
        dlclose(library_);
        throw std::runtime_error(path + " has no " + pylo::host::kPyloInterfaceName);
    }
}

ModuleLibrary::~ModuleLibrary() {
    dlclose(library_);
}

int32_t ModuleLibrary::Call(int32_t selector, void* handle, void* hostObject) const {
    return entry_(selector, handle, hostObject);
}

std::string ModuleLibrary::DefaultPath() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "Mp3.pylo";
    // readlink writes no terminator, so the length comes from n.
    std::string dir(self, static_cast<size_t>(n));
    dir = dir.substr(0, dir.find_last_of('/'));
    // For /b/host/app this gives /b/host/../Mp3.pylo.
    return dir + "/../Mp3.pylo";
}

} // namespace pylohost
