#include "pylohost/SelectorHostObject.h"

#include "pylohost/HostRegistrar.h"
#include "pylohost/HostRequests.h"

namespace pylohost {

template <class Interface, class T, class... Args> void SelectorHostObject::Make(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    object_ = static_cast<Interface*>(object.get());
    owner_ = std::move(object);
}

SelectorHostObject::SelectorHostObject(int32_t selector, HostSession& session) : format_(session) {
    namespace h = pylo::host;
    switch (selector) {
    case 0:
        Make<h::PlugInRegistrar, HostRegistrar>(session);
        return;
    case 3:
        Make<h::Selector3Request, HostSelector3Request>(session);
        return;
    case 4:
        Make<h::Selector4Request, HostSelector4Request>(session);
        return;
    case 5:
        Make<h::OpenRequest, HostOpenRequest>(session);
        return;
    case 6:
    case 13:
        object_ = static_cast<h::FileFormat*>(&format_);
        return;
    case 7:
        Make<h::ReadRequest, HostReadRequest>(session);
        return;
    case 8:
        Make<h::Selector8Request, HostSelector8Request>(session);
        return;
    case 10:
        Make<h::RegionReadRequest, HostRegionReadRequest>(session);
        return;
    case 14:
        Make<h::FormatNegotiation, HostFormatNegotiation>(session, format_);
        return;
    case 15:
        Make<h::SettingsDialogRequest, HostSettingsDialogRequest>(session, format_);
        return;
    case 17:
        Make<h::WriteStartRequest, HostWriteStartRequest>(session, format_);
        return;
    case 18:
        Make<h::SampleBlock, HostSampleBlock>(session, format_);
        return;
    case 19:
        Make<h::WriteEndRequest, HostWriteEndRequest>(session, format_);
        return;
    default: // 9, 11, 12 and unknown selectors: nothing is asked of it
        Make<h::Selector9Request, HostSelector9Request>();
        return;
    }
}

} // namespace pylohost
