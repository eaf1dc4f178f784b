/*
 * Chooses the host object for a selector and keeps it alive for the call. The module receives an
 * untyped pointer, so Make stores two things: the interface address to pass on, and the owner
 * through which As gets back to the concrete type. Write and dialog requests share the format_
 * member, which is declared before owner_ and so outlives them.
 */
#include "pylohost/SelectorHostObject.h"

#include "pylo/host/PyloEntry.h"
#include "pylohost/HostRegistrar.h"
#include "pylohost/HostRequests.h"

namespace pylohost {

template <class Interface, class T, class... Args> void SelectorHostObject::Make(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    // Convert to Interface before the address becomes void*: the base part may lie at another
    // address than the whole object, and the module sees only the raw pointer.
    object_ = static_cast<Interface*>(object.get());
    // The shared_ptr<void> still destroys the object as a T.
    owner_ = std::move(object);
}

SelectorHostObject::SelectorHostObject(int32_t selector, HostSession& session) : format_(session) {
    namespace h = pylo::host;
    switch (selector) {
    case h::kSelectorStartup:
        Make<h::PlugInRegistrar, HostRegistrar>(session);
        return;
    case h::kSelector3:
        Make<h::Selector3Request, HostSelector3Request>(session);
        return;
    case h::kSelector4:
        Make<h::Selector4Request, HostSelector4Request>(session);
        return;
    case h::kSelectorOpenForRead:
        Make<h::OpenRequest, HostOpenRequest>(session);
        return;
    case h::kSelectorDescribeFile:
    case h::kSelectorDefaultWriteFormat:
        // The format is a member, so owner_ stays empty here: use Format(), not As.
        object_ = static_cast<h::FileFormat*>(&format_);
        return;
    case h::kSelectorReadSamples:
        Make<h::ReadRequest, HostReadRequest>(session);
        return;
    case h::kSelector8:
        Make<h::Selector8Request, HostSelector8Request>(session);
        return;
    case h::kSelectorReadTagRegion:
        Make<h::RegionReadRequest, HostRegionReadRequest>(session);
        return;
    case h::kSelectorNegotiateExportFormat:
        Make<h::FormatNegotiation, HostFormatNegotiation>(session, format_);
        return;
    case h::kSelectorRunSettingsDialog:
        Make<h::SettingsDialogRequest, HostSettingsDialogRequest>(session, format_);
        return;
    case h::kSelectorBeginWrite:
        Make<h::WriteStartRequest, HostWriteStartRequest>(session, format_);
        return;
    case h::kSelectorWriteSamples:
        Make<h::SampleBlock, HostSampleBlock>(session, format_);
        return;
    case h::kSelectorEndWrite:
        Make<h::WriteEndRequest, HostWriteEndRequest>(session, format_);
        return;
    default: // 9, 11, 12 and unknown selectors: nothing is asked of it
        // Gets no session, so the log stays empty for these selectors.
        Make<h::Selector9Request, HostSelector9Request>();
        return;
    }
}

} // namespace pylohost
