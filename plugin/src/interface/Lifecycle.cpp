// Start-up, selector 1 and shut-down of the module.
#include "PyloMp3Identity.h"
#include "module/ModuleResources.h"
#include "plugin/PyloMp3Interface.h"
#include "zorcore/Localizer.h"

namespace pylo {

int32_t PyloMp3Interface::Startup(host::PlugInRegistrar* registrar) {
    // Paired with ReleaseModule in Shutdown.
    module::InitializeModule();
    const zorcore::UString name = zorcore::Localizer::Localize(kPlugInNameText);
    registrar->SetPlugInIdentity(kPlugInClassId, name.c_str());
    const zorcore::UString format = zorcore::Localizer::Localize(kFormatNameText);
    // One list serves both registrations. It is a local passed by address, so it lives only until
    // Startup returns.
    const host::ExtensionList extensions{kFormatExtension};
    registrar->AddReadFormat(format.c_str(), 0, &extensions, 0);
    registrar->AddWriteFormat(format.c_str(), 0, &extensions, 0);
    return host::kOk;
}

// Does no work and touches no state; it only answers kOk.
int32_t PyloMp3Interface::HandleSelector1() {
    return host::kOk;
}

int32_t PyloMp3Interface::Shutdown() {
    module::ReleaseModule();
    return host::kOk;
}

} // namespace pylo
