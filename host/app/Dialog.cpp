// dialog --settings TEXT --channels N --rate R [--options N] [--actions LIST] [--parent XID]:
// the settings dialog (selector 15) on a format with that settings text,
// channel count and rate. With --actions the user's actions are played on
// the controls; without, the dialog opens in a window and waits for the user.
#include "CommandOptions.h"
#include "pylo/host/PyloEntry.h"

#include "pylohost/DialogRecorder.h"
#include "pylohost/HostRequests.h"
#include "zorcore/UString.h"
#include "zorui/ScriptedPresenter.h"
#include "zorui/WindowPresenter.h"

#include <cstdio>
#include <memory>

namespace pylohost::app {

namespace {

// Gives a window without --actions, a scripted presenter with it, and null after a message when an
// action is not recognised. The script argument is set only in the scripted case and shares the
// returned object, so the caller can later ask what went wrong while it played.
std::shared_ptr<zorui::DialogPresenter>
PresenterFor(const CommandOptions& options, std::shared_ptr<zorui::ScriptedPresenter>& script) {
    if (!options.Has("actions"))
        return std::make_shared<zorui::WindowPresenter>();
    std::vector<zorui::ScriptedAction> actions;
    std::string error;
    if (!ParseDialogActions(options.Text("actions"), actions, error)) {
        std::fprintf(stderr,
                     "dialog: unknown action \"%s\" (cbr, vbr, select:K, ok, cancel, close)\n",
                     error.c_str());
        return nullptr;
    }
    script = std::make_shared<zorui::ScriptedPresenter>(std::move(actions));
    return script;
}

void PrintState(const SettingsDialogState& state) {
    std::printf("label: %s\n", state.label.c_str());
    std::printf("cbr: %d\n", state.cbr ? 1 : 0);
    std::printf("vbr: %d\n", state.vbr ? 1 : 0);
    std::printf("popup-index: %d\n", state.popupIndex);
    for (const std::string& item : state.items)
        std::printf("item: %s\n", item.c_str());
}

} // namespace

int Dialog(const ModuleLibrary& module, const Args& args) {
    const CommandOptions options("dialog", args, 0,
                                 {"settings", "channels", "rate", "options", "actions", "parent"});
    int32_t channels = 2, rate = 44100;
    int64_t dialogOptions = 0, parent = 0;
    // The option check comes first, and evaluation stops at the first failure, so one message is
    // printed. Options not given keep the defaults above.
    if (!options.Ok() || !options.Number("channels", channels) || !options.Number("rate", rate) ||
        !options.Number("options", dialogOptions) || !options.Number("parent", parent))
        return 2;
    std::shared_ptr<zorui::ScriptedPresenter> script;
    const std::shared_ptr<zorui::DialogPresenter> presenter = PresenterFor(options, script);
    if (!presenter)
        return 2;
    // The recorder wraps the real presenter, which lets the control state be printed after the
    // dialog has closed.
    const auto recorder = std::make_shared<DialogRecorder>(presenter);
    // Must be in place before selector 15 runs. Because it is declared before the started module,
    // it is also destroyed after it and so still applies during shut-down.
    const zorui::ScopedDialogPresenter scoped(recorder);

    const StartedModule started(module);
    if (!started.Ok())
        return 1;
    HostSession session;
    HostFileFormat format(session);
    // The format carries the settings both ways: the --settings text goes in here, and the text
    // printed below is whatever the dialog left in it.
    SetExportFormat(format, channels, rate, options);
    HostSettingsDialogRequest request(session, format);
    request.options = dialogOptions;
    request.parentWindow =
        reinterpret_cast<pylo::host::WindowHandle>(static_cast<intptr_t>(parent));
    const int32_t status = module.Call(pylo::host::kSelectorRunSettingsDialog, nullptr,
                                       static_cast<pylo::host::SettingsDialogRequest*>(&request));

    std::printf("status: %d\n", status);
    std::printf("cancelled: %d\n", request.cancelled ? 1 : 0);
    std::printf("settings: %s\n", LineText(format.settingsText).c_str());
    // If no dialog was shown there is no control state to report, so those lines are left out.
    if (recorder->State().shown)
        PrintState(recorder->State());
    for (const std::string& e : session.sink.errors)
        std::printf("error-message: %s\n", e.c_str());
    // A script that could not be played as written fails the command even when the module returned
    // 0.
    if (script && !script->Problem().empty()) {
        std::fprintf(stderr, "dialog: %s\n", script->Problem().c_str());
        return 1;
    }
    // A reported error counts as failure even with status 0. Cancelling does not by itself: it is
    // printed above but plays no part in the exit code.
    return status == 0 && session.sink.errors.empty() ? 0 : 1;
}

} // namespace pylohost::app
