// Every selector through PyloInterface of the built Mp3.pylo, with and
// without handle and host object: the status and the host calls, in order.
#include "TestPaths.h"
#include "pylohost/HostRegistrar.h"
#include "pylohost/ModuleLibrary.h"
#include "pylohost/SelectorHostObject.h"
#include "zorcore/Error.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using pylohost::HostSession;
using pylohost::ModuleLibrary;
using pylohost::SelectorHostObject;

// A status no call returns: the call raised the framework's contract error.
constexpr int32_t kContractError = INT32_MIN;

enum Handle { kNoHandle, kPlaceholder };
enum Host { kNoHost, kHost, kHostWithoutSink };
enum State { kStopped, kStarted }; // module state before the call

struct Row {
    int32_t selector;
    Handle handle;
    Host host;
    State state;
    int32_t status;
    std::vector<std::string> calls;
};

const std::vector<std::string> kStartupCalls = {
    "PlugInRegistrar::SetInterfaceVersion 1 1",
    "PlugInRegistrar::SetPlugInIdentity \"6F3A2C9E-51D7-4B08-A4E2-9C17D35B80F4\" \"Tessaly Mp3 "
    "Pylo plug-in\"",
    "PlugInRegistrar::AddReadFormat \"MP3 Audio\" 0 [mp3] 0",
    "PlugInRegistrar::AddWriteFormat \"MP3 Audio\" 0 [mp3] 0",
};

// Rows whose operation uses its handle (6, 7, 10, 18, 19) pass the placeholder:
// for the reading operations it is a read handle without a reader (6 answers
// 0, 7 -9, 10 -5 for the host's kind 0); the writing ones answer -3 without
// touching it until they arrive. The rows of 5 open the host's empty path. Selector 12 with a
// handle destroys it and is tested with a real one in the plug-in's own tests.
const Row kRows[] = {
    {0, kNoHandle, kHost, kStopped, 0, kStartupCalls},
    {0, kPlaceholder, kHost, kStopped, 0, kStartupCalls},
    {0, kNoHandle, kNoHost, kStopped, -6, {}},
    {1, kNoHandle, kNoHost, kStopped, 0, {}},
    {1, kNoHandle, kNoHost, kStarted, 0, {}},
    {2, kNoHandle, kNoHost, kStarted, 0, {}},
    {2, kNoHandle, kNoHost, kStopped, kContractError, {}},
    {3, kNoHandle, kHost, kStarted, 0, {"Selector3Request::GetMessageSink"}},
    {3, kNoHandle, kNoHost, kStarted, -6, {}},
    {4,
     kNoHandle,
     kHost,
     kStarted,
     -3,
     {"Selector4Request::GetMessageSink", "Selector4Request::Slot6 0"}},
    {4, kNoHandle, kNoHost, kStarted, -6, {}},
    {5,
     kNoHandle,
     kHost,
     kStarted,
     -1,
     {"OpenRequest::GetMessageSink", "OpenRequest::GetFilePath",
      "MessageSink::ReportError \"Unable to initialize for decoding.\""}},
    {5,
     kNoHandle,
     kHostWithoutSink,
     kStarted,
     -1,
     {"OpenRequest::GetMessageSink", "OpenRequest::GetFilePath"}},
    {5, kNoHandle, kNoHost, kStarted, -6, {}},
    {6, kPlaceholder, kHost, kStarted, 0, {"FileFormat::GetMessageSink"}}, // no reader: nothing to
                                                                           // tell
    {6, kNoHandle, kHost, kStarted, -6, {}},
    {6, kPlaceholder, kNoHost, kStarted, -6, {}},
    {7, kPlaceholder, kHost, kStarted, -9, {}}, // slot 1 is the start frame, not a sink
    {7, kNoHandle, kHost, kStarted, -6, {}},
    {7, kPlaceholder, kNoHost, kStarted, -6, {}},
    {8,
     kPlaceholder,
     kHost,
     kStarted,
     -3,
     {"Selector8Request::Slot1", "Selector8Request::Slot2", "Selector8Request::Slot3"}},
    {8, kNoHandle, kHost, kStarted, -6, {}},
    {8, kPlaceholder, kNoHost, kStarted, -6, {}},
    {9, kPlaceholder, kHost, kStarted, -3, {}},
    {9, kNoHandle, kHost, kStarted, -6, {}},
    {9, kPlaceholder, kNoHost, kStarted, -6, {}},
    {10,
     kPlaceholder,
     kHost,
     kStarted,
     -5,
     {"RegionReadRequest::GetKind", "RegionReadRequest::GetOffset",
      "RegionReadRequest::GetByteCount", "RegionReadRequest::GetBuffer"}},
    {10, kNoHandle, kHost, kStarted, -6, {}},
    {10, kPlaceholder, kNoHost, kStarted, -6, {}},
    {11, kPlaceholder, kNoHost, kStarted, -3, {}},
    {11, kNoHandle, kHost, kStarted, -6, {}},
    {12, kNoHandle, kHost, kStarted, -6, {}},
    {13,
     kNoHandle,
     kHost,
     kStarted,
     0,
     {"FileFormat::GetMessageSink", "FileFormat::SetChannelCount 2",
      "FileFormat::SetSampleRate 44100", "FileFormat::SetSampleType 40"}},
    {13, kNoHandle, kNoHost, kStarted, -6, {}},
    {14, kNoHandle, kHost, kStarted, -3, {"FormatNegotiation::GetMessageSink"}},
    {14, kNoHandle, kNoHost, kStarted, -6, {}},
    {15,
     kNoHandle,
     kHost,
     kStarted,
     -3,
     {"SettingsDialogRequest::GetMessageSink", "SettingsDialogRequest::GetFormat",
      "SettingsDialogRequest::GetParentWindow", "SettingsDialogRequest::GetOptions"}},
    {15, kNoHandle, kNoHost, kStarted, -6, {}},
    {16, kPlaceholder, kHost, kStarted, -2, {}},
    {17, kNoHandle, kHost, kStarted, -3, {"WriteStartRequest::GetMessageSink"}},
    {17, kNoHandle, kNoHost, kStarted, -6, {}},
    {18, kPlaceholder, kHost, kStarted, -3, {"SampleBlock::GetMessageSink"}},
    {18, kNoHandle, kHost, kStarted, -6, {}},
    {18, kPlaceholder, kNoHost, kStarted, -6, {}},
    {18, kNoHandle, kNoHost, kStarted, -6, {}},
    {19,
     kPlaceholder,
     kHost,
     kStarted,
     -3,
     {"WriteEndRequest::GetMessageSink", "WriteEndRequest::Slot2", "WriteEndRequest::GetFormat"}},
    {19, kNoHandle, kHost, kStarted, -1, {}},
    {19, kPlaceholder, kNoHost, kStarted, -1, {}},
    {20, kPlaceholder, kHost, kStarted, -2, {}},
    {-1, kPlaceholder, kHost, kStarted, -2, {}},
    {INT32_MIN, kPlaceholder, kHost, kStarted, -2, {}},
    {INT32_MAX, kPlaceholder, kHost, kStarted, -2, {}},
};

std::string ModulePath() {
    return pylo::test::BinaryDir() + "/Mp3.pylo";
}

class SelectorTable : public ::testing::Test {
  protected:
    void SetUp() override { module_ = std::make_unique<ModuleLibrary>(ModulePath()); }
    void TearDown() override { module_.reset(); }

    int32_t Call(int32_t selector, void* handle, void* host) {
        try {
            return module_->Call(selector, handle, host);
        } catch (const zorcore::Error& e) {
            EXPECT_EQ(e.Text(), u"An input contract violation has occurred!");
            return kContractError;
        }
    }
    void Start() {
        HostSession session;
        SelectorHostObject registrar(0, session);
        ASSERT_EQ(Call(0, nullptr, registrar.Get()), 0);
    }
    void Stop() { ASSERT_EQ(Call(2, nullptr, nullptr), 0); }

    std::unique_ptr<ModuleLibrary> module_;
};

} // namespace

TEST_F(SelectorTable, StatusesAndHostCalls) {
    for (const Row& row : kRows) {
        SCOPED_TRACE("selector " + std::to_string(row.selector) + " handle " +
                     std::to_string(row.handle) + " host " + std::to_string(row.host) + " state " +
                     std::to_string(row.state));
        if (row.state == kStarted)
            Start();
        HostSession session;
        session.giveMessageSink = row.host != kHostWithoutSink;
        SelectorHostObject host(row.selector, session);
        pylohost::PlaceholderHandle placeholder;
        const int32_t status =
            Call(row.selector, row.handle == kPlaceholder ? &placeholder : nullptr,
                 row.host == kNoHost ? nullptr : host.Get());
        EXPECT_EQ(status, row.status);
        EXPECT_EQ(session.log.Entries(), row.calls);
        const bool startedNow =
            (row.selector == 0 && status == 0) || (row.state == kStarted && row.selector != 2);
        if (startedNow)
            Stop();
    }
}

TEST_F(SelectorTable, StartupRegistersTheSameFormatForReadingAndWriting) {
    HostSession session;
    SelectorHostObject host(0, session);
    ASSERT_EQ(Call(0, nullptr, host.Get()), 0);
    auto& registrar = host.As<pylohost::HostRegistrar>();
    ASSERT_EQ(registrar.readFormats.size(), 1u);
    ASSERT_EQ(registrar.writeFormats.size(), 1u);
    EXPECT_EQ(registrar.readFormats[0].name, "MP3 Audio");
    EXPECT_EQ(registrar.readFormats[0].extensions, std::vector<std::string>{"mp3"});
    EXPECT_EQ(registrar.writeFormats[0].name, registrar.readFormats[0].name);
    EXPECT_EQ(registrar.writeFormats[0].extensions, registrar.readFormats[0].extensions);
    EXPECT_EQ(registrar.classId.size(), 36u);
    Stop();
    // A second start after a shut-down works as the first.
    Start();
    Stop();
}

// Under the sanitizer build a drawing supplier or resource manager left
// behind by the unload shows up as a leak.
TEST_F(SelectorTable, UnloadWithoutShutdownReleasesTheModule) {
    Start();
    module_.reset();
    EXPECT_EQ(dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}
