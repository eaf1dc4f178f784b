#pragma once
#include "plugin/PyloHandle.h"
#include "pylo/host/FileFormat.h"
#include "pylo/host/FormatNegotiation.h"
#include "pylo/host/OpenRequest.h"
#include "pylo/host/PlugInRegistrar.h"
#include "pylo/host/PyloEntry.h"
#include "pylo/host/ReadRequest.h"
#include "pylo/host/RegionReadRequest.h"
#include "pylo/host/SampleBlock.h"
#include "pylo/host/SelectorRequests.h"
#include "pylo/host/SettingsDialogRequest.h"
#include "pylo/host/WriteEndRequest.h"
#include "pylo/host/WriteStartRequest.h"
#include "zorcore/UString.h"

#include <cstdint>

namespace pylo {

// The interface object over a reader and a writer class: the nineteen
// operations the selectors call, each with its default answer, and the
// dispatcher that turns a host call into one operation. A fresh object is
// built for every call.
template <class Reader, class Writer> class PyloInterfaceTemplate {
  public:
    using ReadHandle = PyloHandle<Reader>;
    using WriteHandle = PyloHandle<Writer>;

    PyloInterfaceTemplate() = default;
    PyloInterfaceTemplate(const PyloInterfaceTemplate&) = delete;
    PyloInterfaceTemplate& operator=(const PyloInterfaceTemplate&) = delete;
    virtual ~PyloInterfaceTemplate() = default;

    virtual int32_t Startup(host::PlugInRegistrar*) { return host::kOk; }
    virtual int32_t HandleSelector1() { return host::kOk; }
    virtual int32_t Shutdown() { return host::kOk; }
    virtual int32_t HandleSelector3(host::Selector3Request*) { return host::kOk; }
    virtual int32_t HandleSelector4(host::Selector4Request*) { return host::kUnsupported; }
    virtual int32_t OpenForRead(host::OpenRequest*) { return host::kUnsupported; }
    virtual int32_t DescribeFile(ReadHandle*, host::FileFormat*) { return host::kUnsupported; }
    virtual int32_t ReadSamples(ReadHandle*, host::ReadRequest*) { return host::kUnsupported; }
    virtual int32_t HandleSelector8(void*, uint64_t, uint64_t, int32_t) {
        return host::kUnsupported;
    }
    virtual int32_t HandleSelector9(void*, host::Selector9Request*) { return host::kUnsupported; }
    virtual int32_t ReadTagRegion(ReadHandle*, uint64_t, uint64_t, uint64_t, void*) {
        return host::kUnsupported;
    }
    virtual int32_t HandleSelector11(void*) { return host::kUnsupported; }
    virtual int32_t CloseReader(ReadHandle* handle);
    virtual int32_t DefaultWriteFormat(host::FileFormat*) { return host::kUnsupported; }
    virtual int32_t NegotiateExportFormat(host::FormatNegotiation*) { return host::kUnsupported; }
    virtual int32_t RunSettingsDialog(host::FileFormat*, host::WindowHandle, int64_t, bool*) {
        return host::kUnsupported;
    }
    virtual int32_t BeginWrite(host::WriteStartRequest*, WriteHandle**) {
        return host::kUnsupported;
    }
    virtual int32_t WriteSamples(WriteHandle*, host::SampleBlock*) { return host::kUnsupported; }
    virtual int32_t EndWrite(WriteHandle*, bool, host::FileFormat*) { return host::kUnsupported; }

    // Checks the arguments the selector needs, fetches the further ones from
    // the host object and returns the operation's status.
    int32_t DispatchSelector(int32_t selector, void* handle, void* hostObject);

  protected:
    host::MessageSink* MessageSink() const { return messageSink_; }
    // Messages reach the user only when the host gave a message sink.
    void ReportError(const zorcore::UString& text) const;
    void ReportWarning(const zorcore::UString& text) const;

  private:
    template <class Request> Request* WithSink(void* hostObject);
    int32_t CallSelector8(void* handle, host::Selector8Request* request);
    int32_t CallReadTagRegion(ReadHandle* handle, host::RegionReadRequest* request);
    int32_t CallRunSettingsDialog(host::SettingsDialogRequest* request);
    int32_t CallBeginWrite(host::WriteStartRequest* request);
    int32_t CallEndWrite(WriteHandle* handle, host::WriteEndRequest* request);

    host::MessageSink* messageSink_ = nullptr;
};

} // namespace pylo

#include "plugin/PyloDispatch.h"
