#pragma once
#include "zorui/DialogPresenter.h"
#include "zorui/ScriptedPresenter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pylohost {

// The settings dialog's controls as they stood when it closed.
struct SettingsDialogState {
    bool shown = false; // a dialog ran at all
    int32_t result = 0; // its modal result
    std::string label;
    bool cbr = false;
    bool vbr = false;
    int32_t popupIndex = -1;
    std::vector<std::string> items;
};

// Shows dialogs through another presenter and, once each has ended, records
// the state of the settings dialog's controls.
class DialogRecorder : public zorui::DialogPresenter {
  public:
    explicit DialogRecorder(std::shared_ptr<zorui::DialogPresenter> inner);
    void Present(zorui::UI_Dialog& dialog) override;

    const SettingsDialogState& State() const { return state_; }

  private:
    std::shared_ptr<zorui::DialogPresenter> inner_;
    SettingsDialogState state_;
};

// Reads a comma-separated list of user actions on the settings dialog:
// "cbr" and "vbr" (click that radio button), "select:K" (pick popup item K),
// "ok", "cancel", "close" (close the window otherwise). False, with the
// offending word in error, for anything else.
bool ParseDialogActions(const std::string& list, std::vector<zorui::ScriptedAction>& actions,
                        std::string& error);

} // namespace pylohost
