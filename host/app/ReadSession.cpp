/*
 * Wraps the module's read selectors in one object whose lifetime spans start-up to shutdown. Open
 * stores the reader handle in the open request, and the later calls pass that handle back to the
 * module. Describe fills the shared format, whose channel count then sizes the buffers in Read, so
 * Open has to succeed before anything is read.
 */
#include "ReadSession.h"

#include "pylo/host/PyloEntry.h"
#include "pylohost/HostRegistrar.h"
#include "zorcore/UString.h"

#include <cstdio>

namespace pylohost::app {

ReadSession::ReadSession(const ModuleLibrary& module) : module_(module) {
    // The registrar lives only for this call; what the module registered is not kept, just whether
    // start-up returned 0.
    HostRegistrar registrar(session);
    started_ = module_.Call(pylo::host::kSelectorStartup, nullptr,
                            static_cast<pylo::host::PlugInRegistrar*>(&registrar)) == 0;
}

ReadSession::~ReadSession() {
    // The reader is closed before shutdown. The test is on the handle, not on Open's result, so a
    // reader whose description failed is closed too.
    if (open.readHandle)
        module_.Call(pylo::host::kSelectorCloseReader, open.readHandle, nullptr);
    if (started_)
        module_.Call(pylo::host::kSelectorShutdown, nullptr, nullptr);
}

bool ReadSession::Open(const std::string& path) {
    open.path = zorcore::FromUtf8(path);
    openStatus = module_.Call(pylo::host::kSelectorOpenForRead, nullptr,
                              static_cast<pylo::host::OpenRequest*>(&open));
    if (openStatus != 0 || !open.readHandle)
        return false;
    // When only the description fails, Open returns false while openStatus stays 0.
    return Describe() == 0;
}

int32_t ReadSession::Describe() {
    // Without this, a second Describe would leave the earlier chunks in the list.
    format.chunks.clear();
    return module_.Call(pylo::host::kSelectorDescribeFile, open.readHandle,
                        static_cast<pylo::host::FileFormat*>(&format));
}

int32_t ReadSession::Read(uint64_t start, int32_t count, HostReadRequest& request) {
    // A request may serve several reads: what the last one answered goes.
    request.startFrame = start;
    request.frameCount = count;
    request.framesRead = 0;
    request.lengthKnown = false;
    request.length = 0;
    // Each channel's buffer is cleared in place, keeping its storage.
    request.buffers.resize(static_cast<size_t>(format.channelCount > 0 ? format.channelCount : 0));
    // With 2 channels and count 1152 this makes two buffers of 1152 zeros. A negative count gives
    // empty buffers but still reaches the module as frameCount.
    for (std::vector<float>& buffer : request.buffers)
        buffer.assign(static_cast<size_t>(count > 0 ? count : 0), 0.0f);
    return module_.Call(pylo::host::kSelectorReadSamples, open.readHandle,
                        static_cast<pylo::host::ReadRequest*>(&request));
}

int32_t ReadSession::ReadRegion(uint64_t kind, uint64_t offset, uint64_t count,
                                std::vector<uint8_t>& bytes) {
    HostRegionReadRequest request(session);
    request.kind = kind;
    request.offset = offset;
    request.buffer.assign(static_cast<size_t>(count), 0);
    const int32_t status = module_.Call(pylo::host::kSelectorReadTagRegion, open.readHandle,
                                        static_cast<pylo::host::RegionReadRequest*>(&request));
    // On failure the caller's vector is emptied, so no older bytes remain in it.
    bytes = status == 0 ? request.buffer : std::vector<uint8_t>();
    return status;
}

void ReadSession::PrintMessages() const {
    for (const std::string& text : session.sink.errors)
        std::printf("error: %s\n", text.c_str());
    for (const std::string& text : session.sink.warnings)
        std::printf("warning: %s\n", text.c_str());
}

} // namespace pylohost::app
