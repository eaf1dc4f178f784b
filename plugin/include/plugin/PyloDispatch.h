/*
 * Turns one host call, made of a selector number and two untyped pointers, into one virtual
 * operation of the interface object. A table tells which pointers must be non-null; after that
 * check a switch casts them to the types the selector implies. Operations that take plain values
 * are reached through small helpers, which read the request object first and write results back to
 * it afterwards. A message sink found in a request is kept in messageSink_ while the operation
 * runs, and the report functions send their text there.
 */
#pragma once
// Member definitions of PyloInterfaceTemplate: the selector dispatcher, the
// template's own CloseReader and the message helpers.
#include "plugin/PyloInterfaceTemplate.h"
#include "pylo/host/PyloEntry.h"

#include <memory>

namespace pylo {
namespace dispatch {

// What a selector needs before its operation may run.
struct SelectorNeeds {
    // Covers only the handle pointer itself; whether the handle still holds an object is left to
    // the operation.
    bool handle;
    bool host;
};

// Indexed by selector.
constexpr SelectorNeeds kSelectorNeeds[host::kLastSelector + 1] = {
    {false, true},  // host::kSelectorStartup
    {false, false}, // host::kSelector1
    {false, false}, // host::kSelectorShutdown
    {false, true},  // host::kSelector3
    {false, true},  // host::kSelector4
    {false, true},  // host::kSelectorOpenForRead
    {true, true},   // host::kSelectorDescribeFile
    {true, true},   // host::kSelectorReadSamples
    {true, true},   // host::kSelector8
    {true, true},   // host::kSelector9
    {true, true},   // host::kSelectorReadTagRegion
    {true, false},  // host::kSelector11
    {true, false},  // host::kSelectorCloseReader
    {false, true},  // host::kSelectorDefaultWriteFormat
    {false, true},  // host::kSelectorNegotiateExportFormat
    {false, true},  // host::kSelectorRunSettingsDialog
    {false, false}, // host::kSelectorWithoutOperation
    {false, true},  // host::kSelectorBeginWrite
    {true, true},   // host::kSelectorWriteSamples
    {true, true},   // host::kSelectorEndWrite
};

// Guards the index into kSelectorNeeds. The selector without an operation keeps its row so that
// later rows stay aligned with their numbers, but it is refused here.
constexpr bool IsKnownSelector(int32_t selector) {
    return selector >= 0 && selector <= host::kLastSelector &&
           selector != host::kSelectorWithoutOperation;
}

// Nothing is checked at run time: the selector alone vouches for the type, so a wrong pairing in
// the switch would compile and then misbehave.
template <class T> T* As(void* pointer) {
    return static_cast<T*>(pointer);
}

// The version pair the module announces before it starts.
constexpr int32_t kInterfaceVersionMajor = 1;
constexpr int32_t kInterfaceVersionMinor = 1;

} // namespace dispatch

template <class R, class W>
int32_t PyloInterfaceTemplate<R, W>::DispatchSelector(int32_t selector, void* handle,
                                                      void* hostObject) {
    using dispatch::As;
    // Selectors whose request is not asked for a sink, such as kSelectorReadSamples, thus run with
    // none instead of one left from an earlier dispatch on this object.
    messageSink_ = nullptr;
    if (!dispatch::IsKnownSelector(selector))
        return host::kUnknownSelector;
    const dispatch::SelectorNeeds needs = dispatch::kSelectorNeeds[selector];
    // With a valid handle and a null host object, kSelectorReadSamples gives kMissingArgument but
    // kSelectorEndWrite gives kFailed. Either way no operation runs and nothing is reported, as
    // the sink is not yet set.
    if ((needs.host && hostObject == nullptr) || (needs.handle && handle == nullptr))
        return selector == host::kSelectorEndWrite ? host::kFailed : host::kMissingArgument;

    switch (selector) {
    case host::kSelectorStartup: {
        auto* registrar = As<host::PlugInRegistrar>(hostObject);
        // Announced before Startup runs, so the registrar has the version whatever status Startup
        // returns.
        registrar->SetInterfaceVersion(dispatch::kInterfaceVersionMajor,
                                       dispatch::kInterfaceVersionMinor);
        return Startup(registrar);
    }
    case host::kSelector1:
        return HandleSelector1();
    case host::kSelectorShutdown:
        return Shutdown();
    case host::kSelector3:
        return HandleSelector3(WithSink<host::Selector3Request>(hostObject));
    case host::kSelector4: {
        auto* request = WithSink<host::Selector4Request>(hostObject);
        // Done ahead of the operation, so it also takes effect when HandleSelector4 is not
        // overridden and answers kUnsupported.
        request->Slot6(0);
        return HandleSelector4(request);
    }
    case host::kSelectorOpenForRead:
        return OpenForRead(WithSink<host::OpenRequest>(hostObject));
    case host::kSelectorDescribeFile:
        return DescribeFile(As<ReadHandle>(handle), WithSink<host::FileFormat>(hostObject));
    case host::kSelectorReadSamples:
        return ReadSamples(As<ReadHandle>(handle), As<host::ReadRequest>(hostObject));
    case host::kSelector8:
        return CallSelector8(handle, As<host::Selector8Request>(hostObject));
    case host::kSelector9:
        return HandleSelector9(handle, As<host::Selector9Request>(hostObject));
    case host::kSelectorReadTagRegion:
        return CallReadTagRegion(As<ReadHandle>(handle), As<host::RegionReadRequest>(hostObject));
    case host::kSelector11:
        return HandleSelector11(handle);
    case host::kSelectorCloseReader:
        return CloseReader(As<ReadHandle>(handle));
    case host::kSelectorDefaultWriteFormat:
        return DefaultWriteFormat(WithSink<host::FileFormat>(hostObject));
    case host::kSelectorNegotiateExportFormat:
        return NegotiateExportFormat(WithSink<host::FormatNegotiation>(hostObject));
    case host::kSelectorRunSettingsDialog:
        return CallRunSettingsDialog(WithSink<host::SettingsDialogRequest>(hostObject));
    case host::kSelectorBeginWrite:
        return CallBeginWrite(WithSink<host::WriteStartRequest>(hostObject));
    case host::kSelectorWriteSamples:
        return WriteSamples(As<WriteHandle>(handle), WithSink<host::SampleBlock>(hostObject));
    // Only kSelectorEndWrite can arrive here, because the checks above turned away every number
    // without a case. A selector added to the table but not to the switch would also land here,
    // with its pointers cast to the wrong types.
    default: // host::kSelectorEndWrite
        return CallEndWrite(As<WriteHandle>(handle), WithSink<host::WriteEndRequest>(hostObject));
    }
}

template <class R, class W>
template <class Request>
Request* PyloInterfaceTemplate<R, W>::WithSink(void* hostObject) {
    // Request must offer GetMessageSink. The sink is stored before the operation starts, so the
    // operation can report from its first line; a null sink is accepted and merely silences the
    // reports.
    auto* request = dispatch::As<Request>(hostObject);
    messageSink_ = request->GetMessageSink();
    return request;
}

// The host's getters are asked one after the other, in slot order.
template <class R, class W>
int32_t PyloInterfaceTemplate<R, W>::CallSelector8(void* handle, host::Selector8Request* request) {
    // Separate statements fix the order of the getters; as arguments of a single call they could
    // be evaluated in any order.
    const uint64_t first = request->Slot1();
    const uint64_t second = request->Slot2();
    const int32_t third = request->Slot3();
    return HandleSelector8(handle, first, second, third);
}

template <class R, class W>
int32_t PyloInterfaceTemplate<R, W>::CallReadTagRegion(ReadHandle* handle,
                                                       host::RegionReadRequest* request) {
    // The values pass through unchecked, so ReadTagRegion itself has to deal with an unknown kind,
    // an offset or count out of range, or a null buffer.
    const uint64_t kind = request->GetKind();
    const uint64_t offset = request->GetOffset();
    const uint64_t count = request->GetByteCount();
    void* buffer = request->GetBuffer();
    return ReadTagRegion(handle, kind, offset, count, buffer);
}

template <class R, class W>
int32_t PyloInterfaceTemplate<R, W>::CallRunSettingsDialog(host::SettingsDialogRequest* request) {
    // Counts as not cancelled unless the operation sets it.
    bool cancelled = false;
    host::FileFormat* format = request->GetFormat();
    host::WindowHandle parent = request->GetParentWindow();
    const int64_t options = request->GetOptions();
    const int32_t status = RunSettingsDialog(format, parent, options, &cancelled);
    // Cancelling has to come back as kOk with the flag set; with another status the request is
    // never told of it.
    if (status == host::kOk)
        request->SetCancelled(cancelled);
    return status;
}

template <class R, class W>
int32_t PyloInterfaceTemplate<R, W>::CallBeginWrite(host::WriteStartRequest* request) {
    // Ownership passes to the host through SetWriter only on kOk. On any other status this pointer
    // is simply dropped, so BeginWrite must itself release whatever it had created.
    WriteHandle* created = nullptr;
    const int32_t status = BeginWrite(request, &created);
    if (status == host::kOk)
        request->SetWriter(created);
    return status;
}

template <class R, class W>
int32_t PyloInterfaceTemplate<R, W>::CallEndWrite(WriteHandle* handle,
                                                  host::WriteEndRequest* request) {
    // The handle is not released here; that is left to EndWrite.
    const bool flag = request->Slot2();
    host::FileFormat* format = request->GetFormat();
    return EndWrite(handle, flag, format);
}

// Takes ownership, so the handle must come from new and must not be used or closed again
// afterwards. An override has to free the handle itself or call this one.
template <class R, class W> int32_t PyloInterfaceTemplate<R, W>::CloseReader(ReadHandle* handle) {
    std::unique_ptr<ReadHandle> owned(handle); // destroys the reader, if any
    return host::kOk;
}

template <class R, class W>
void PyloInterfaceTemplate<R, W>::ReportError(const zorcore::UString& text) const {
    // Operations dispatched without a sink lose the text here, so their returned status has to
    // carry the failure.
    if (messageSink_)
        messageSink_->ReportError(text.c_str());
}

template <class R, class W>
void PyloInterfaceTemplate<R, W>::ReportWarning(const zorcore::UString& text) const {
    if (messageSink_)
        messageSink_->ReportWarning(text.c_str());
}

} // namespace pylo
