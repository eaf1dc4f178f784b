/*
 * Gives the module one object per kind of request, so that a call can be fed from plain fields and
 * its results read back from them. The caller fills the input fields, passes the object as its
 * interface pointer, and looks at the result fields after the call. Objects built on
 * WithMessageSink also hand out the session's sink; those built on HostObject alone only log. The
 * session must outlive them, as they keep a reference to it.
 */
#pragma once
#include "pylo/host/FormatNegotiation.h"
#include "pylo/host/OpenRequest.h"
#include "pylo/host/ReadRequest.h"
#include "pylo/host/RegionReadRequest.h"
#include "pylo/host/SampleBlock.h"
#include "pylo/host/SelectorRequests.h"
#include "pylo/host/SettingsDialogRequest.h"
#include "pylo/host/WriteEndRequest.h"
#include "pylo/host/WriteStartRequest.h"
#include "pylohost/HostFileFormat.h"
#include "pylohost/HostSession.h"

#include <cstdint>
#include <string>
#include <vector>

// The test host's request objects, one per selector that takes one (the
// registrar and the format object have files of their own). Inputs and
// results are plain public fields; every call is logged.
namespace pylohost {

class HostSelector3Request : public WithMessageSink<pylo::host::Selector3Request> {
  public:
    explicit HostSelector3Request(HostSession& s) : WithMessageSink(s, "Selector3Request") {}
};

// The name given to the base class becomes the log prefix, so a call here reads
// "Selector4Request::Slot6 0".
class HostSelector4Request : public WithMessageSink<pylo::host::Selector4Request> {
  public:
    explicit HostSelector4Request(HostSession& s) : WithMessageSink(s, "Selector4Request") {}
    void Slot6(int32_t value) override;
    // Starts at -1 so that a reported 0 can be told from no call at all.
    int32_t slot6 = -1;
};

class HostOpenRequest : public WithMessageSink<pylo::host::OpenRequest> {
  public:
    explicit HostOpenRequest(HostSession& s) : WithMessageSink(s, "OpenRequest") {}
    const char16_t* GetFilePath() override;
    void SetReader(void* handle) override;
    void SetSampleFormat(int32_t shortCode) override;
    void SetFormatDescription(const char16_t* text) override;
    void SetBitrate(int32_t bitsPerSecond) override;

    std::u16string path;
    // Stored as given and not released here. Whoever runs the open call has to pass it back to the
    // module to close it.
    void* readHandle = nullptr;
    int32_t sampleFormat = 0;
    std::u16string description;
    int32_t bitrate = 0;
};

// Has no GetMessageSink, hence the plain HostObject base: the interface starts with the start
// frame.
class HostReadRequest : public pylo::host::ReadRequest, protected HostObject {
  public:
    explicit HostReadRequest(HostSession& s) : HostObject(s, "ReadRequest") {}
    uint64_t GetStartFrame() override;
    int32_t GetFrameCount() override;
    float* GetChannelBuffer(int32_t channel) override;
    void SetFramesRead(uint64_t frames) override;
    void SetLength(uint64_t frames) override;

    uint64_t startFrame = 0;
    int32_t frameCount = 0;
    // The sizes are not tied to frameCount. Whoever sets frameCount must also give each channel a
    // buffer of at least that many floats, as the module gets a bare pointer.
    std::vector<std::vector<float>> buffers; // one per channel
    uint64_t framesRead = 0;
    // Tells a reported length of 0 from a length that was never reported.
    bool lengthKnown = false;
    uint64_t length = 0;
};

class HostSelector8Request : public pylo::host::Selector8Request, protected HostObject {
  public:
    explicit HostSelector8Request(HostSession& s) : HostObject(s, "Selector8Request") {}
    uint64_t Slot1() override;
    uint64_t Slot2() override;
    int32_t Slot3() override;
};

// Takes no session and has no HostObject base, so it adds nothing to the call log.
class HostSelector9Request : public pylo::host::Selector9Request {};

class HostRegionReadRequest : public pylo::host::RegionReadRequest, protected HostObject {
  public:
    explicit HostRegionReadRequest(HostSession& s) : HostObject(s, "RegionReadRequest") {}
    uint64_t GetKind() override;
    uint64_t GetOffset() override;
    uint64_t GetByteCount() override;
    void* GetBuffer() override;

    uint64_t kind = 0;
    uint64_t offset = 0;
    // Resize it before the call: GetBuffer hands out its storage and GetByteCount its size, so the
    // two cannot disagree.
    std::vector<uint8_t> buffer; // its size is the byte count asked for
};

class HostFormatNegotiation : public WithMessageSink<pylo::host::FormatNegotiation> {
  public:
    HostFormatNegotiation(HostSession& s, HostFileFormat& f)
        : WithMessageSink(s, "FormatNegotiation"), format(f) {}
    pylo::host::FileFormat* GetFormat() override;
    int32_t GetAdjustPolicy() override;
    void SetEstimatedSize(int64_t bytes) override;
    void Slot6(int32_t value) override;
    void Slot8(int32_t value) override;
    void SetFormatDescription(const char16_t* text) override;

    // A reference, not a copy: changes the module makes through GetFormat show up in the caller's
    // object, which must outlive this request.
    HostFileFormat& format;
    int32_t policy = 2;
    int64_t estimatedSize = 0;
    int32_t slot6 = 0;
    int32_t slot8 = 0;
    std::u16string description;
};

class HostSettingsDialogRequest : public WithMessageSink<pylo::host::SettingsDialogRequest> {
  public:
    HostSettingsDialogRequest(HostSession& s, HostFileFormat& f)
        : WithMessageSink(s, "SettingsDialogRequest"), format(f) {}
    pylo::host::FileFormat* GetFormat() override;
    pylo::host::WindowHandle GetParentWindow() override;
    void SetCancelled(bool value) override;
    int64_t GetOptions() override;

    HostFileFormat& format;
    pylo::host::WindowHandle parentWindow = nullptr;
    int64_t options = 0;
    // Set by any SetCancelled call. Without it, SetCancelled(false) would look the same as no
    // call, since cancelled starts as false.
    bool cancelledSet = false;
    bool cancelled = false;
};

class HostWriteStartRequest : public WithMessageSink<pylo::host::WriteStartRequest> {
  public:
    HostWriteStartRequest(HostSession& s, HostFileFormat& f)
        : WithMessageSink(s, "WriteStartRequest"), format(f) {}
    const char16_t* GetFilePath() override;
    pylo::host::FileFormat* GetFormat() override;
    void Slot5(int32_t value) override;
    void SetFormatDescription(const char16_t* text) override;
    void SetWriter(void* handle) override;

    std::u16string path;
    HostFileFormat& format;
    int32_t slot5 = 0;
    std::u16string description;
    void* writeHandle = nullptr;
};

// Describes one run of samples to write: a position, a frame count and one pointer per channel.
class HostSampleBlock : public WithMessageSink<pylo::host::SampleBlock> {
  public:
    HostSampleBlock(HostSession& s, HostFileFormat& f)
        : WithMessageSink(s, "SampleBlock"), format(f) {}
    uint64_t GetPosition() override;
    uint64_t GetFrameCount() override;
    const void* GetChannelData(int32_t channel) override;
    pylo::host::FileFormat* GetFormat() override;

    uint64_t position = 0;
    uint64_t frameCount = 0;
    // Borrowed pointers: the caller keeps the sample memory alive during the call and makes it
    // large enough for frameCount frames.
    std::vector<const void*> channels;
    HostFileFormat& format;
};

class HostWriteEndRequest : public WithMessageSink<pylo::host::WriteEndRequest> {
  public:
    HostWriteEndRequest(HostSession& s, HostFileFormat& f)
        : WithMessageSink(s, "WriteEndRequest"), format(f) {}
    bool Slot2() override;
    pylo::host::FileFormat* GetFormat() override;

    // The value that Slot2 returns; set it before the call.
    bool flag = false;
    HostFileFormat& format;
};

} // namespace pylohost
