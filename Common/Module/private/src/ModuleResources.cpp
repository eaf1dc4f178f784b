/*
 * Keeps the module's UI singletons in owning pointers at file scope. The resource manager must
 * exist first, because the image provider is built on its raw pointer; building the provider also
 * brings the drawing supplier into being. Release runs the provider down before the two objects it
 * was given.
 */
#include "module/ModuleResources.h"

#include "module/ModuleInstance.h"
#include "zorcore/Contract.h"

#include <memory>
#include <new>

namespace pylo::module {
namespace {

// Source name given with a failed contract check.
constexpr const char* kSourceName = "Module_Linux";

// Owning statics: whatever is still held when the library unloads is freed.
std::unique_ptr<zorui::OS_ResourceManager> sResourceManager;
std::unique_ptr<panl::ImageProvider> sImageProvider;
std::unique_ptr<penwright::Supplier> sDrawingSupplier;

void Require(bool holds, const char* expression, int line) {
    if (!holds)
        zorcore::InputContractViolation(expression, kSourceName, line);
}

} // namespace

void InitializeModule() {
    CreateResourceManager();
    CreateImageProvider();
}

void ReleaseModule() {
    ReleaseImageProvider();
    // With no resource manager this raises the contract error, which is how a shutdown before
    // start-up shows itself.
    ReleaseResourceManager();
    sDrawingSupplier.reset();
}

void CreateResourceManager() {
    Require(GetModuleInstance() != nullptr, "sDLLInstance != 0", __LINE__);
    sResourceManager.reset(new (std::nothrow) zorui::OS_ResourceManager(GetModuleInstance()));
}

zorui::OS_ResourceManager* GetResourceManager() {
    Require(sResourceManager != nullptr, "sResourceManager != 0", __LINE__);
    return sResourceManager.get();
}

void ReleaseResourceManager() {
    Require(sResourceManager != nullptr, "sResourceManager != 0", __LINE__);
    sResourceManager.reset();
}

void CreateImageProvider() {
    // The checked getter turns a failed manager allocation into a contract error here, so the
    // provider is not built on null.
    zorui::OS_ResourceManager* resources = GetResourceManager();
    sImageProvider.reset(new (std::nothrow) panl::ImageProvider(resources, GetDrawingSupplier()));
}

panl::ImageProvider* GetImageProvider() {
    // Unchecked, unlike the resource manager's getter: null before creation, after release and
    // after a failed allocation.
    return sImageProvider.get();
}

void ReleaseImageProvider() {
    sImageProvider.reset();
}

penwright::Supplier* GetDrawingSupplier() {
    if (!sDrawingSupplier)
        sDrawingSupplier = penwright::NewOSSupplier();
    return sDrawingSupplier.get();
}

} // namespace pylo::module
