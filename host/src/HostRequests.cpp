/*
 * Carries out the module's calls on the request objects: each one is logged, then answered from a
 * field or stored in one. Nothing here acts on the values; they wait for the code that made the
 * request. Channel numbers are range-checked, and null texts become empty strings.
 */
#include "pylohost/HostRequests.h"

namespace pylohost {

void HostSelector4Request::Slot6(int32_t value) {
    Log("Slot6", {Arg(value)});
    slot6 = value;
}

const char16_t* HostOpenRequest::GetFilePath() {
    Log("GetFilePath");
    // Points into path, so the field must not change while the module may still use the text.
    return path.c_str();
}

void HostOpenRequest::SetReader(void* handle) {
    // The handle value is left out of the log: an address can differ from run to run and would
    // spoil comparisons with expected entries.
    Log("SetReader");
    readHandle = handle;
}

void HostOpenRequest::SetSampleFormat(int32_t shortCode) {
    Log("SetSampleFormat", {Arg(shortCode)});
    sampleFormat = shortCode;
}

void HostOpenRequest::SetFormatDescription(const char16_t* text) {
    Log("SetFormatDescription", {Arg(text)});
    // A null text clears the description; only the log tells it from an empty one.
    description = text ? text : u"";
}

void HostOpenRequest::SetBitrate(int32_t bitsPerSecond) {
    Log("SetBitrate", {Arg(bitsPerSecond)});
    bitrate = bitsPerSecond;
}

uint64_t HostReadRequest::GetStartFrame() {
    Log("GetStartFrame");
    return startFrame;
}

int32_t HostReadRequest::GetFrameCount() {
    Log("GetFrameCount");
    return frameCount;
}

float* HostReadRequest::GetChannelBuffer(int32_t channel) {
    Log("GetChannelBuffer", {Arg(channel)});
    // The sign is tested before the cast, because -1 as size_t would be a huge number. An unknown
    // channel gives null instead of reading past the list.
    if (channel < 0 || static_cast<size_t>(channel) >= buffers.size())
        return nullptr;
    return buffers[static_cast<size_t>(channel)].data();
}

void HostReadRequest::SetFramesRead(uint64_t frames) {
    // The cast fits Arg's signed parameter; the field below keeps the full unsigned value.
    Log("SetFramesRead", {Arg(static_cast<int64_t>(frames))});
    framesRead = frames;
}

void HostReadRequest::SetLength(uint64_t frames) {
    Log("SetLength", {Arg(static_cast<int64_t>(frames))});
    // Set even when frames is 0, so that an empty file counts as a known length.
    lengthKnown = true;
    length = frames;
}

// The three slots answer with a fixed 0; the log entries are what a caller can check.
uint64_t HostSelector8Request::Slot1() {
    Log("Slot1");
    return 0;
}

uint64_t HostSelector8Request::Slot2() {
    Log("Slot2");
    return 0;
}

int32_t HostSelector8Request::Slot3() {
    Log("Slot3");
    return 0;
}

uint64_t HostRegionReadRequest::GetKind() {
    Log("GetKind");
    return kind;
}

uint64_t HostRegionReadRequest::GetOffset() {
    Log("GetOffset");
    return offset;
}

uint64_t HostRegionReadRequest::GetByteCount() {
    Log("GetByteCount");
    // Counts bytes, as the buffer's elements are uint8_t.
    return buffer.size();
}

void* HostRegionReadRequest::GetBuffer() {
    Log("GetBuffer");
    // With an empty buffer this may be null, while GetByteCount gives 0.
    return buffer.data();
}

pylo::host::FileFormat* HostFormatNegotiation::GetFormat() {
    Log("GetFormat");
    // Hands out the shared format itself. The module's calls on it are logged under "FileFormat",
    // between the entries of this request.
    return &format;
}

int32_t HostFormatNegotiation::GetAdjustPolicy() {
    Log("GetAdjustPolicy");
    // Returns whatever the caller put in policy, 2 unless changed.
    return policy;
}

void HostFormatNegotiation::SetEstimatedSize(int64_t bytes) {
    Log("SetEstimatedSize", {Arg(bytes)});
    estimatedSize = bytes;
}

void HostFormatNegotiation::Slot6(int32_t value) {
    Log("Slot6", {Arg(value)});
    slot6 = value;
}

void HostFormatNegotiation::Slot8(int32_t value) {
    Log("Slot8", {Arg(value)});
    slot8 = value;
}

void HostFormatNegotiation::SetFormatDescription(const char16_t* text) {
    Log("SetFormatDescription", {Arg(text)});
    description = text ? text : u"";
}

pylo::host::FileFormat* HostSettingsDialogRequest::GetFormat() {
    Log("GetFormat");
    return &format;
}

pylo::host::WindowHandle HostSettingsDialogRequest::GetParentWindow() {
    Log("GetParentWindow");
    return parentWindow;
}

void HostSettingsDialogRequest::SetCancelled(bool value) {
    // A bool is logged as a number: true appears as "SetCancelled 1".
    Log("SetCancelled", {Arg(value)});
    cancelledSet = true;
    cancelled = value;
}

int64_t HostSettingsDialogRequest::GetOptions() {
    Log("GetOptions");
    return options;
}

const char16_t* HostWriteStartRequest::GetFilePath() {
    Log("GetFilePath");
    return path.c_str();
}

pylo::host::FileFormat* HostWriteStartRequest::GetFormat() {
    Log("GetFormat");
    return &format;
}

void HostWriteStartRequest::Slot5(int32_t value) {
    Log("Slot5", {Arg(value)});
    slot5 = value;
}

void HostWriteStartRequest::SetFormatDescription(const char16_t* text) {
    Log("SetFormatDescription", {Arg(text)});
    // Copied, so the module may release its text after the call.
    description = text ? text : u"";
}

void HostWriteStartRequest::SetWriter(void* handle) {
    Log("SetWriter");
    // Kept for the later write and end calls, which need it as their handle.
    writeHandle = handle;
}

uint64_t HostSampleBlock::GetPosition() {
    Log("GetPosition");
    return position;
}

uint64_t HostSampleBlock::GetFrameCount() {
    Log("GetFrameCount");
    return frameCount;
}

const void* HostSampleBlock::GetChannelData(int32_t channel) {
    Log("GetChannelData", {Arg(channel)});
    if (channel < 0 || static_cast<size_t>(channel) >= channels.size())
        return nullptr;
    // The entry itself may be null if the caller stored a null pointer for this channel.
    return channels[static_cast<size_t>(channel)];
}

pylo::host::FileFormat* HostSampleBlock::GetFormat() {
    Log("GetFormat");
    return &format;
}

bool HostWriteEndRequest::Slot2() {
    Log("Slot2");
    // Plain input from the caller, false by default.
    return flag;
}

pylo::host::FileFormat* HostWriteEndRequest::GetFormat() {
    Log("GetFormat");
    return &format;
}

} // namespace pylohost
