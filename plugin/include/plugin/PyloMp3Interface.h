/*
 * Declares the object through which the host drives MP3 reading, writing and export settings, on
 * top of a template bound to one decoder and one encoder type. Read operations take a ReadHandle
 * and write operations a WriteHandle. BeginWrite passes its handle back through a pointer
 * argument, and WriteSamples and EndWrite then work on that handle.
 */
#pragma once
#include "plugin/PyloMp3Decoder.h"
#include "plugin/PyloMp3Encoder.h"
#include "plugin/PyloPrivateInterfaceTemplate.h"

namespace pylo {

// The module's interface object. Each operation it overrides lives in a file
// of its own under src/interface/, named after the operation.
class PyloMp3Interface : public PyloPrivateInterfaceTemplate<PyloMp3Decoder, PyloMp3Encoder> {
  public:
    int32_t Startup(host::PlugInRegistrar* registrar) override;
    int32_t HandleSelector1() override;
    int32_t Shutdown() override;

    int32_t OpenForRead(host::OpenRequest* request) override;
    int32_t DescribeFile(ReadHandle* handle, host::FileFormat* format) override;
    int32_t ReadSamples(ReadHandle* handle, host::ReadRequest* request) override;
    int32_t ReadTagRegion(ReadHandle* handle, uint64_t kind, uint64_t offset, uint64_t count,
                          void* buffer) override;

    int32_t DefaultWriteFormat(host::FileFormat* format) override;
    int32_t NegotiateExportFormat(host::FormatNegotiation* request) override;
    // Two results come back here: the int32_t return value and the separate cancelled flag.
    int32_t RunSettingsDialog(host::FileFormat* format, host::WindowHandle parent, int64_t options,
                              bool* cancelled) override;

    int32_t BeginWrite(host::WriteStartRequest* request, WriteHandle** created) override;
    int32_t WriteSamples(WriteHandle* handle, host::SampleBlock* block) override;
    int32_t EndWrite(WriteHandle* handle, bool flag, host::FileFormat* format) override;

  private:
    using Base = PyloPrivateInterfaceTemplate<PyloMp3Decoder, PyloMp3Encoder>;
};

} // namespace pylo
