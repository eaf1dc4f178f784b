// The host objects are called by virtual slot, so each operation must sit in
// the slot the host expects. Under the Itanium C++ ABI a pointer to a virtual
// member holds 1 + its byte offset in the virtual table, and the destructor
// takes the first two entries; slot n (n >= 1) is therefore entry n + 1.
#include "pylo/host/FileFormat.h"
#include "pylo/host/FormatNegotiation.h"
#include "pylo/host/OpenRequest.h"
#include "pylo/host/PlugInRegistrar.h"
#include "pylo/host/ReadRequest.h"
#include "pylo/host/RegionReadRequest.h"
#include "pylo/host/SampleBlock.h"
#include "pylo/host/SelectorRequests.h"
#include "pylo/host/SettingsDialogRequest.h"
#include "pylo/host/WriteEndRequest.h"
#include "pylo/host/WriteStartRequest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using namespace pylo::host;

// Gives the host's slot number of a virtual member from the member pointer alone, so no object is
// needed and abstract classes work too. The member type is deduced, which requires a name that is
// not overloaded in its class.
template <class Member> int SlotOf(Member member) {
    struct Representation {
        uintptr_t pointer;
        // The adjustment applied to the object pointer before the call. The slot does not depend
        // on it, but it is the second half of a member pointer and has to be here for the sizes to
        // match.
        ptrdiff_t adjust;
    };
    // Stops the build where member pointers have another size, since the copy below would then
    // read or fill the wrong number of bytes.
    static_assert(sizeof(Member) == sizeof(Representation));
    Representation r;
    // A member pointer cannot be cast to an integer, so its bytes are copied out instead.
    std::memcpy(&r, &member, sizeof r);
    // A non-virtual member holds a plain function address here, and the number computed from it
    // would mean nothing. This is EXPECT because ASSERT needs a function that returns void; the
    // test still fails, and the calculation goes on.
    EXPECT_EQ(r.pointer & 1, 1u) << "not a virtual member";
    // Removes the 1, turns bytes into table entries, then takes off the destructor's extra entry.
    // With 8-byte pointers slot 3 is entry 4 at byte 32, so the pointer holds 33 and (33 - 1) / 8
    // - 1 gives 3.
    return static_cast<int>((r.pointer - 1) / sizeof(void*)) - 1;
}

// One operation to check. The name is kept as text because all rows share a single expectation,
// whose failure message could not otherwise tell which operation moved.
struct Row {
    const char* name;
    int actual;
    // Written by hand from the slot the host calls, never computed from the class. When a row
    // fails, the declaration order has to change, not this number.
    int expected;
};

} // namespace

// Checks position only: a changed parameter list or return type in the right slot still passes.
// Reserved members have no rows of their own, but in these classes each run of them is followed by
// a checked operation, so a lost or added placeholder shows up there.
TEST(HostInterface, OperationsSitInTheirSlots) {
    // Classes derived from HostRequest start at slot 2, because the base fills slots 0 and 1; one
    // more virtual member in the base would shift all of their rows. The SlotOf calls run while
    // this array is built, so a "not a virtual member" failure appears before the loop and without
    // a row name.
    const Row rows[] = {
        {"MessageSink::ReportError", SlotOf(&MessageSink::ReportError), 1},
        {"MessageSink::ReportWarning", SlotOf(&MessageSink::ReportWarning), 4},
        {"HostRequest::GetMessageSink", SlotOf(&HostRequest::GetMessageSink), 1},
        {"FileFormat::GetSampleRate", SlotOf(&FileFormat::GetSampleRate), 2},
        {"FileFormat::SetSampleRate", SlotOf(&FileFormat::SetSampleRate), 3},
        {"FileFormat::GetSampleType", SlotOf(&FileFormat::GetSampleType), 4},
        {"FileFormat::SetSampleType", SlotOf(&FileFormat::SetSampleType), 5},
        {"FileFormat::GetChannelCount", SlotOf(&FileFormat::GetChannelCount), 6},
        {"FileFormat::SetChannelCount", SlotOf(&FileFormat::SetChannelCount), 7},
        {"FileFormat::GetChannelId", SlotOf(&FileFormat::GetChannelId), 8},
        {"FileFormat::SetChannelId", SlotOf(&FileFormat::SetChannelId), 9},
        {"FileFormat::GetSettingsText", SlotOf(&FileFormat::GetSettingsText), 13},
        {"FileFormat::SetSettingsText", SlotOf(&FileFormat::SetSettingsText), 14},
        {"FileFormat::SetMimeType", SlotOf(&FileFormat::SetMimeType), 15},
        {"FileFormat::SetFourCC", SlotOf(&FileFormat::SetFourCC), 17},
        {"FileFormat::Slot19", SlotOf(&FileFormat::Slot19), 19},
        {"FileFormat::AddMetadataChunk", SlotOf(&FileFormat::AddMetadataChunk), 21},
        {"FileFormat::GetChunkCount", SlotOf(&FileFormat::GetChunkCount), 22},
        {"FileFormat::GetChunkInfo", SlotOf(&FileFormat::GetChunkInfo), 23},
        {"FileFormat::ReadChunk", SlotOf(&FileFormat::ReadChunk), 24},
        {"FileFormat::SetLength", SlotOf(&FileFormat::SetLength), 25},
        {"FileFormat::GetLength", SlotOf(&FileFormat::GetLength), 26},
        {"PlugInRegistrar::SetInterfaceVersion", SlotOf(&PlugInRegistrar::SetInterfaceVersion), 1},
        {"PlugInRegistrar::SetPlugInIdentity", SlotOf(&PlugInRegistrar::SetPlugInIdentity), 3},
        {"PlugInRegistrar::AddReadFormat", SlotOf(&PlugInRegistrar::AddReadFormat), 4},
        {"PlugInRegistrar::AddWriteFormat", SlotOf(&PlugInRegistrar::AddWriteFormat), 5},
        {"Selector4Request::Slot6", SlotOf(&Selector4Request::Slot6), 6},
        {"OpenRequest::GetFilePath", SlotOf(&OpenRequest::GetFilePath), 2},
        {"OpenRequest::SetReader", SlotOf(&OpenRequest::SetReader), 5},
        {"OpenRequest::SetSampleFormat", SlotOf(&OpenRequest::SetSampleFormat), 7},
        {"OpenRequest::SetFormatDescription", SlotOf(&OpenRequest::SetFormatDescription), 9},
        {"OpenRequest::SetBitrate", SlotOf(&OpenRequest::SetBitrate), 11},
        {"ReadRequest::GetStartFrame", SlotOf(&ReadRequest::GetStartFrame), 1},
        {"ReadRequest::GetFrameCount", SlotOf(&ReadRequest::GetFrameCount), 2},
        {"ReadRequest::GetChannelBuffer", SlotOf(&ReadRequest::GetChannelBuffer), 3},
        {"ReadRequest::SetFramesRead", SlotOf(&ReadRequest::SetFramesRead), 5},
        {"ReadRequest::SetLength", SlotOf(&ReadRequest::SetLength), 6},
        {"Selector8Request::Slot1", SlotOf(&Selector8Request::Slot1), 1},
        {"Selector8Request::Slot2", SlotOf(&Selector8Request::Slot2), 2},
        {"Selector8Request::Slot3", SlotOf(&Selector8Request::Slot3), 3},
        {"RegionReadRequest::GetKind", SlotOf(&RegionReadRequest::GetKind), 1},
        {"RegionReadRequest::GetOffset", SlotOf(&RegionReadRequest::GetOffset), 2},
        {"RegionReadRequest::GetByteCount", SlotOf(&RegionReadRequest::GetByteCount), 3},
        {"RegionReadRequest::GetBuffer", SlotOf(&RegionReadRequest::GetBuffer), 4},
        {"FormatNegotiation::GetFormat", SlotOf(&FormatNegotiation::GetFormat), 2},
        {"FormatNegotiation::GetAdjustPolicy", SlotOf(&FormatNegotiation::GetAdjustPolicy), 3},
        {"FormatNegotiation::SetEstimatedSize", SlotOf(&FormatNegotiation::SetEstimatedSize), 4},
        {"FormatNegotiation::Slot6", SlotOf(&FormatNegotiation::Slot6), 6},
        {"FormatNegotiation::Slot8", SlotOf(&FormatNegotiation::Slot8), 8},
        {"FormatNegotiation::SetFormatDescription",
         SlotOf(&FormatNegotiation::SetFormatDescription), 10},
        {"SettingsDialogRequest::GetFormat", SlotOf(&SettingsDialogRequest::GetFormat), 2},
        {"SettingsDialogRequest::GetParentWindow", SlotOf(&SettingsDialogRequest::GetParentWindow),
         3},
        {"SettingsDialogRequest::SetCancelled", SlotOf(&SettingsDialogRequest::SetCancelled), 4},
        {"SettingsDialogRequest::GetOptions", SlotOf(&SettingsDialogRequest::GetOptions), 6},
        {"WriteStartRequest::GetFilePath", SlotOf(&WriteStartRequest::GetFilePath), 2},
        {"WriteStartRequest::GetFormat", SlotOf(&WriteStartRequest::GetFormat), 4},
        {"WriteStartRequest::Slot5", SlotOf(&WriteStartRequest::Slot5), 5},
        {"WriteStartRequest::SetFormatDescription",
         SlotOf(&WriteStartRequest::SetFormatDescription), 7},
        {"WriteStartRequest::SetWriter", SlotOf(&WriteStartRequest::SetWriter), 9},
        {"SampleBlock::GetPosition", SlotOf(&SampleBlock::GetPosition), 2},
        {"SampleBlock::GetFrameCount", SlotOf(&SampleBlock::GetFrameCount), 3},
        {"SampleBlock::GetChannelData", SlotOf(&SampleBlock::GetChannelData), 4},
        {"SampleBlock::GetFormat", SlotOf(&SampleBlock::GetFormat), 5},
        {"WriteEndRequest::Slot2", SlotOf(&WriteEndRequest::Slot2), 2},
        {"WriteEndRequest::GetFormat", SlotOf(&WriteEndRequest::GetFormat), 3},
    };
    // EXPECT lets the loop go on, so one run lists every operation out of place. The pattern
    // points to the cause: without Reserved16, SetFourCC would report 16 instead of 17, and each
    // later FileFormat row would also be one too low.
    for (const Row& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.name;
}
