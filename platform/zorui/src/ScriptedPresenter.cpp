#include "zorui/ScriptedPresenter.h"

#include "zorui/UI_Popup.h"
#include "zorui/UI_RadioButton.h"

#include <string>
#include <utility>

namespace zorui {
namespace {

UI_Popup* FirstPopup(UI_Node& node) {
    if (auto* popup = dynamic_cast<UI_Popup*>(&node))
        return popup;
    for (const auto& child : node.Children()) {
        if (UI_Popup* found = FirstPopup(*child))
            return found;
    }
    return nullptr;
}

} // namespace

ScriptedPresenter::ScriptedPresenter(std::vector<ScriptedAction> actions)
    : actions_(std::move(actions)) {}

ScriptedPresenter::~ScriptedPresenter() = default;

void ScriptedPresenter::Present(UI_Dialog& dialog) {
    problem_.clear();
    for (const ScriptedAction& action : actions_) {
        if (dialog.HasEnded())
            break;
        if (!Play(dialog, action)) {
            dialog.Close();
            return;
        }
    }
    dialog.Close(); // no effect when an action ended the dialog
}

bool ScriptedPresenter::PressButton(UI_Dialog&, UI_Button* button, const char* role) {
    if (button == nullptr) {
        problem_ = std::string("the dialog has no ") + role + " button";
        return false;
    }
    button->UserClick();
    return true;
}

bool ScriptedPresenter::Play(UI_Dialog& dialog, const ScriptedAction& action) {
    using Kind = ScriptedAction::Kind;
    switch (action.kind) {
    case Kind::Click: {
        UI_Node* node = dialog.Root() ? dialog.Root()->Find(action.control) : nullptr;
        if (auto* radio = dynamic_cast<UI_RadioButton*>(node)) {
            radio->UserClick();
            return true;
        }
        if (auto* button = dynamic_cast<UI_Button*>(node)) {
            button->UserClick();
            return true;
        }
        problem_ = "no button " + action.control + " to click";
        return false;
    }
    case Kind::Select: {
        UI_Popup* popup = dialog.Root() ? FirstPopup(*dialog.Root()) : nullptr;
        if (popup != nullptr && popup->UserSelect(action.item))
            return true;
        problem_ = "no popup item " + std::to_string(action.item) + " to select";
        return false;
    }
    case Kind::Ok:
        return PressButton(dialog, dialog.OkButton(), "OK");
    case Kind::Cancel:
        return PressButton(dialog, dialog.CancelButton(), "Cancel");
    case Kind::Close:
        dialog.Close();
        return true;
    }
    return false;
}

} // namespace zorui
