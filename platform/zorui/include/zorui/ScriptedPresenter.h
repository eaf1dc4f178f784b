#pragma once
#include "zorui/DialogPresenter.h"

#include <string>
#include <vector>

namespace zorui {

// One user action of a scripted run.
struct ScriptedAction {
    enum class Kind { Click, Select, Ok, Cancel, Close };
    Kind kind = Kind::Close;
    std::string control; // Click: the identifier of a radio button or button
    int32_t item = 0;    // Select: the item of the dialog's popup
};

// Plays user actions (Ok and Cancel press the dialog's OK and Cancel buttons) against a dialog's
// controls instead of showing it: each action does what the user's click does, with the same
// notifications. The run ends with the action that ends the dialog; actions left over are not
// played, and a script that runs out first closes the dialog. An action
// that cannot be played (no such control, no such item) closes it too and
// is named by Problem.
class ZOR_API ScriptedPresenter : public DialogPresenter {
  public:
    explicit ScriptedPresenter(std::vector<ScriptedAction> actions);
    ~ScriptedPresenter() override;
    void Present(UI_Dialog& dialog) override;

    // What went wrong in the last run, or empty.
    const std::string& Problem() const { return problem_; }

  private:
    bool Play(UI_Dialog& dialog, const ScriptedAction& action);
    bool PressButton(UI_Dialog& dialog, UI_Button* button, const char* role);

    std::vector<ScriptedAction> actions_;
    std::string problem_;
};

} // namespace zorui
