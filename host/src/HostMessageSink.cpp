/*
 * Records each message twice, in the shared call log and as UTF-8 text in a list by severity.
 */
#include "pylohost/HostMessageSink.h"

#include "zorcore/UString.h"

namespace pylohost {

void HostMessageSink::ReportError(const char16_t* text) {
    log_.Add("MessageSink::ReportError", {Arg(text)});
    // A null text still adds an entry, so the list size equals the number of calls.
    errors.push_back(text ? zorcore::ToUtf8(text) : std::string());
}

void HostMessageSink::ReportWarning(const char16_t* text) {
    log_.Add("MessageSink::ReportWarning", {Arg(text)});
    warnings.push_back(text ? zorcore::ToUtf8(text) : std::string());
}

} // namespace pylohost
