// Selectors 15 and 17 hand a result back to the host after their operation,
// but only when it succeeded.
#include "plugin/PyloInterfaceTemplate.h"
#include "pylo/host/PyloEntry.h"
#include "pylohost/HostRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Empty types suffice for the template here, as no reader or writer is ever created.
struct NoReader {};
struct NoWriter {};

using Base = pylo::PyloInterfaceTemplate<NoReader, NoWriter>;

// Answers with a chosen status and records what it was given.
class ScriptedInterface : public Base {
  public:
    explicit ScriptedInterface(int32_t status) : status_(status) {}

    int32_t RunSettingsDialog(pylo::host::FileFormat* format, pylo::host::WindowHandle parent,
                              int64_t options, bool* cancelled) override {
        format_ = format;
        parent_ = parent;
        options_ = options;
        // Read before the flag is overwritten below, so it shows the value the dispatcher passed
        // in.
        flagWasFalse_ = cancelled != nullptr && !*cancelled;
        *cancelled = true;
        return status_;
    }
    // Fills in the handle whatever the status is. A failing call therefore also leaves a non-null
    // pointer behind, and the test can see that the dispatcher withholds it.
    int32_t BeginWrite(pylo::host::WriteStartRequest*, WriteHandle** created) override {
        createdWasNull_ = created != nullptr && *created == nullptr;
        *created = &handle_;
        return status_;
    }

    pylo::host::FileFormat* format_ = nullptr;
    pylo::host::WindowHandle parent_ = nullptr;
    int64_t options_ = 0;
    bool flagWasFalse_ = false;
    bool createdWasNull_ = false;
    // Lives inside the test object, so its address can be handed out without an allocation and
    // must not be deleted by the receiver.
    WriteHandle handle_;

  private:
    int32_t status_;
};

} // namespace

// The override sets the flag to true in each run, so a missing SetCancelled call can only come
// from the dispatcher looking at the status.
TEST(DispatchAfterStep, SettingsDialogFlagReachesTheHostOnSuccessOnly) {
    for (int32_t status : {0, -1, -3}) {
        SCOPED_TRACE("status " + std::to_string(status));
        pylohost::HostSession session;
        pylohost::HostFileFormat format(session);
        pylohost::HostSettingsDialogRequest request(session, format);
        int window = 0;
        request.parentWindow = &window;
        // Bit 40 would be lost if the options passed through a 32-bit integer on the way.
        request.options = int64_t{1} << 40;
        ScriptedInterface interface(status);
        EXPECT_EQ(
            interface.DispatchSelector(pylo::host::kSelectorRunSettingsDialog, nullptr, &request),
            status);
        EXPECT_EQ(interface.format_, &format);
        EXPECT_EQ(interface.parent_, &window);
        EXPECT_EQ(interface.options_, int64_t{1} << 40);
        EXPECT_TRUE(interface.flagWasFalse_);
        // The log is compared as a whole, so the order of the getters matters and an extra call
        // fails the test. The setter comes last and only for status 0.
        std::vector<std::string> calls = {
            "SettingsDialogRequest::GetMessageSink", "SettingsDialogRequest::GetFormat",
            "SettingsDialogRequest::GetParentWindow", "SettingsDialogRequest::GetOptions"};
        if (status == 0)
            calls.push_back("SettingsDialogRequest::SetCancelled 1");
        EXPECT_EQ(session.log.Entries(), calls);
        EXPECT_EQ(request.cancelledSet, status == 0);
    }
}

// BeginWrite gets the request itself, so apart from the message sink the dispatcher reads nothing
// from it. On failure the request's handle stays null although the override supplied one.
TEST(DispatchAfterStep, NewWriteHandleReachesTheHostOnSuccessOnly) {
    for (int32_t status : {0, -1, -10}) {
        SCOPED_TRACE("status " + std::to_string(status));
        pylohost::HostSession session;
        pylohost::HostFileFormat format(session);
        pylohost::HostWriteStartRequest request(session, format);
        ScriptedInterface interface(status);
        EXPECT_EQ(interface.DispatchSelector(pylo::host::kSelectorBeginWrite, nullptr, &request),
                  status);
        EXPECT_TRUE(interface.createdWasNull_);
        std::vector<std::string> calls = {"WriteStartRequest::GetMessageSink"};
        if (status == 0)
            calls.push_back("WriteStartRequest::SetWriter");
        EXPECT_EQ(session.log.Entries(), calls);
        EXPECT_EQ(request.writeHandle, status == 0 ? &interface.handle_ : nullptr);
    }
}
