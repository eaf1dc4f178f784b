// Every selector through PyloInterface of the built Mp3.pylo, with and
// without handle and host object: the status and the host calls, in order.
#include "RunCommand.h"
#include "TempDir.h"
#include "TestPaths.h"
#include "pylo/host/PyloEntry.h"
#include "pylohost/HostRegistrar.h"
#include "pylohost/HostRequests.h"
#include "pylohost/ModuleLibrary.h"
#include "pylohost/SelectorHostObject.h"
#include "zorcore/Error.h"
#include "zorcore/UString.h"
#include "zorui/ScriptedPresenter.h"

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

enum Handle { kNoHandle, kPlaceholder, kReadHandle };
enum Host { kNoHost, kHost, kHostWithoutSink };
enum State { kStopped, kStarted }; // module state before the call

enum Calls { kExactly, kStartingWith }; // the operation's own calls may follow

struct Row {
    int32_t selector;
    Handle handle;
    Host host;
    State state;
    int32_t status;
    std::vector<std::string> calls;
    Calls match = kExactly;
};

const std::vector<std::string> kStartupCalls = {
    "PlugInRegistrar::SetInterfaceVersion 1 1",
    "PlugInRegistrar::SetPlugInIdentity \"6F3A2C9E-51D7-4B08-A4E2-9C17D35B80F4\" \"Tessaly Mp3 "
    "Pylo plug-in\"",
    "PlugInRegistrar::AddReadFormat \"MP3 Audio\" 0 [mp3] 0",
    "PlugInRegistrar::AddWriteFormat \"MP3 Audio\" 0 [mp3] 0",
};

// A read handle comes from selector 5 on a generated MP3 file and is closed
// after the row (unless the row closes it). The writing rows (18, 19) with a
// handle are left to the plug-in's writer tests, which take it from selector 17.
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
    // No file at the (empty) path: the open fails, with or without a sink.
    {5, kNoHandle, kHost, kStarted, -1, {"OpenRequest::GetMessageSink"}, kStartingWith},
    {5, kNoHandle, kHostWithoutSink, kStarted, -1, {"OpenRequest::GetMessageSink"}, kStartingWith},
    {5, kNoHandle, kNoHost, kStarted, -6, {}},
    {6, kReadHandle, kHost, kStarted, 0, {"FileFormat::GetMessageSink"}, kStartingWith},
    {6, kNoHandle, kHost, kStarted, -6, {}},
    {6, kReadHandle, kNoHost, kStarted, -6, {}},
    // Slot 1 of the read request is the start frame, not a sink; 0 frames wanted.
    {7, kReadHandle, kHost, kStarted, 0, {}, kStartingWith},
    {7, kNoHandle, kHost, kStarted, -6, {}},
    {7, kReadHandle, kNoHost, kStarted, -6, {}},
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
    // Region kind 0 is neither the ID3v1 trailer (1) nor the ID3v2 tag (2).
    {10,
     kReadHandle,
     kHost,
     kStarted,
     -5,
     {"RegionReadRequest::GetKind", "RegionReadRequest::GetOffset",
      "RegionReadRequest::GetByteCount", "RegionReadRequest::GetBuffer"}},
    {10, kNoHandle, kHost, kStarted, -6, {}},
    {10, kReadHandle, kNoHost, kStarted, -6, {}},
    {11, kPlaceholder, kNoHost, kStarted, -3, {}},
    {11, kNoHandle, kHost, kStarted, -6, {}},
    {12, kReadHandle, kNoHost, kStarted, 0, {}},
    {12, kNoHandle, kHost, kStarted, -6, {}},
    {13, kNoHandle, kHost, kStarted, 0, {"FileFormat::GetMessageSink"}, kStartingWith},
    {13, kNoHandle, kNoHost, kStarted, -6, {}},
    {14, kNoHandle, kHost, kStarted, 0, {"FormatNegotiation::GetMessageSink"}, kStartingWith},
    {14, kNoHandle, kNoHost, kStarted, -6, {}},
    // The dialog closes at once (the fixture's scripted run has no actions):
    // the settings text is read, never written, and the flag says cancelled.
    {15,
     kNoHandle,
     kHost,
     kStarted,
     0,
     {"SettingsDialogRequest::GetMessageSink", "SettingsDialogRequest::GetFormat",
      "SettingsDialogRequest::GetParentWindow", "SettingsDialogRequest::GetOptions",
      "FileFormat::GetSettingsText", "FileFormat::GetChannelCount", "FileFormat::GetSampleRate",
      "SettingsDialogRequest::SetCancelled 1"}},
    {15, kNoHandle, kNoHost, kStarted, -6, {}},
    {16, kPlaceholder, kHost, kStarted, -2, {}},
    // An empty format has no channels: the encoder refuses it.
    {17, kNoHandle, kHost, kStarted, -1, {"WriteStartRequest::GetMessageSink"}, kStartingWith},
    {17, kNoHandle, kNoHost, kStarted, -6, {}},
    {18, kNoHandle, kHost, kStarted, -6, {}},
    {18, kPlaceholder, kNoHost, kStarted, -6, {}},
    {18, kNoHandle, kNoHost, kStarted, -6, {}},
    {19, kNoHandle, kHost, kStarted, -1, {}},
    {19, kPlaceholder, kNoHost, kStarted, -1, {}},
    {20, kPlaceholder, kHost, kStarted, -2, {}},
    {-1, kPlaceholder, kHost, kStarted, -2, {}},
    {INT32_MIN, kPlaceholder, kHost, kStarted, -2, {}},
    {INT32_MAX, kPlaceholder, kHost, kStarted, -2, {}},
};

// Selectors whose host object gives the message sink; the others must not ask.
bool FetchesMessageSink(int32_t selector) {
    for (int32_t s : {3, 4, 5, 6, 13, 14, 15, 17, 18, 19})
        if (s == selector)
            return true;
    return false;
}

std::string ModulePath() {
    return pylo::test::BinaryDir() + "/Mp3.pylo";
}

class SelectorTable : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        files_ = new pylo::test::TempDir;
        const std::string wav = files_->File("tone.wav");
        mp3_ = files_->File("tone.mp3");
        using pylo::test::ShellQuote;
        ASSERT_TRUE(pylo::test::RunQuiet("sox -R -n -r 44100 -c 2 -b 16 " + ShellQuote(wav) +
                                         " synth 0.5 sine 440"));
        ASSERT_TRUE(pylo::test::RunQuiet("lame --quiet -b 128 " + ShellQuote(wav) + " " +
                                         ShellQuote(mp3_)));
    }
    static void TearDownTestSuite() {
        delete files_;
        files_ = nullptr;
    }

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
        ASSERT_EQ(Call(pylo::host::kSelectorStartup, nullptr, registrar.Get()), 0);
    }
    void Stop() { ASSERT_EQ(Call(pylo::host::kSelectorShutdown, nullptr, nullptr), 0); }
    // A reader on the generated file, or null while no decoder is built in.
    void* OpenReader() {
        HostSession session;
        pylohost::HostOpenRequest request(session);
        request.path = zorcore::FromUtf8(mp3_);
        const int32_t status = Call(pylo::host::kSelectorOpenForRead, nullptr,
                                    static_cast<pylo::host::OpenRequest*>(&request));
        return status == 0 ? request.readHandle : nullptr;
    }
    void* HandleFor(const Row& row, pylohost::PlaceholderHandle& placeholder) {
        switch (row.handle) {
        case kPlaceholder:
            return &placeholder;
        case kReadHandle:
            return OpenReader();
        default:
            return nullptr;
        }
    }
    void CheckCalls(const Row& row, const std::vector<std::string>& log) {
        if (row.match == kExactly) {
            EXPECT_EQ(log, row.calls);
        } else {
            ASSERT_GE(log.size(), row.calls.size());
            EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + row.calls.size()),
                      row.calls);
        }
        for (const std::string& call : log) {
            const bool asksSink = call.find("::GetMessageSink") != std::string::npos;
            EXPECT_FALSE(asksSink && !FetchesMessageSink(row.selector)) << call;
            const bool reports = call.rfind("MessageSink::", 0) == 0;
            EXPECT_FALSE(reports && row.host == kHostWithoutSink) << call;
        }
    }

    void RunRows(bool withReader);

    static pylo::test::TempDir* files_;
    static std::string mp3_;
    std::unique_ptr<ModuleLibrary> module_;
    // The settings dialog never opens a window here: it closes at once.
    zorui::ScopedDialogPresenter noWindow_{
        std::make_shared<zorui::ScriptedPresenter>(std::vector<zorui::ScriptedAction>{})};
};

pylo::test::TempDir* SelectorTable::files_ = nullptr;
std::string SelectorTable::mp3_;

void SelectorTable::RunRows(bool withReader) {
    for (const Row& row : kRows) {
        if ((row.handle == kReadHandle) != withReader)
            continue;
        SCOPED_TRACE("selector " + std::to_string(row.selector) + " handle " +
                     std::to_string(row.handle) + " host " + std::to_string(row.host) + " state " +
                     std::to_string(row.state));
        if (row.state == kStarted)
            Start();
        HostSession session;
        session.giveMessageSink = row.host != kHostWithoutSink;
        SelectorHostObject host(row.selector, session);
        pylohost::PlaceholderHandle placeholder;
        void* handle = HandleFor(row, placeholder);
        const int32_t status =
            Call(row.selector, handle, row.host == kNoHost ? nullptr : host.Get());
        EXPECT_EQ(status, row.status);
        CheckCalls(row, session.log.Entries());
        if (row.handle == kReadHandle && row.selector != 12) {
            EXPECT_EQ(Call(pylo::host::kSelectorCloseReader, handle, nullptr), 0);
        }
        const bool startedNow =
            (row.selector == 0 && status == 0) || (row.state == kStarted && row.selector != 2);
        if (startedNow)
            Stop();
    }
}

} // namespace

TEST_F(SelectorTable, StatusesAndHostCalls) {
    RunRows(false);
}

TEST_F(SelectorTable, StatusesAndHostCallsWithAReadHandle) {
    Start();
    void* probe = OpenReader();
    if (probe)
        Call(pylo::host::kSelectorCloseReader, probe, nullptr);
    Stop();
    if (!probe)
        GTEST_SKIP() << "this build opens no MP3 file yet, so there is no read handle";
    RunRows(true);
}

TEST_F(SelectorTable, StartupRegistersTheSameFormatForReadingAndWriting) {
    HostSession session;
    SelectorHostObject host(0, session);
    ASSERT_EQ(Call(pylo::host::kSelectorStartup, nullptr, host.Get()), 0);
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
