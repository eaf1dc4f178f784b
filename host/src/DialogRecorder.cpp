/*
 * Lets a dialog run through another presenter and then records what its controls hold, and turns a
 * comma-separated word list into scripted dialog actions. Both parts use the same control IDs, so
 * a renamed control has to be changed in both.
 */
#include "pylohost/DialogRecorder.h"

#include "zorcore/UString.h"
#include "zorui/ScriptedPresenter.h"
#include "zorui/UI_Popup.h"
#include "zorui/UI_RadioButton.h"
#include "zorui/UI_StaticText.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace pylohost {
namespace {

// Null when the ID is unknown or names a control of another type. The pointer owns nothing, so use
// it only while the dialog lives.
template <class Control> Control* Find(const zorui::UI_Dialog& dialog, const char* id) {
    return dynamic_cast<Control*>(dialog.GetNodeForID(id).get());
}

bool ParseItem(const std::string& text, int32_t& item) {
    // Digits only: strtol alone would also accept " 5", "+5" or "-1".
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // The ERANGE test covers values too big for long, the other one values that fit a 64-bit long
    // only, such as 2147483648. On failure item stays as it was.
    if (errno == ERANGE || value > INT32_MAX)
        return false;
    item = static_cast<int32_t>(value);
    return true;
}

} // namespace

DialogRecorder::DialogRecorder(std::shared_ptr<zorui::DialogPresenter> inner)
    : inner_(std::move(inner)) {}

void DialogRecorder::Present(zorui::UI_Dialog& dialog) {
    // The inner presenter runs first, so the values read below are those left at the end of the
    // dialog.
    inner_->Present(dialog);
    // Start from defaults, or a control absent from this dialog would keep the value of an earlier
    // one.
    state_ = SettingsDialogState{};
    state_.shown = true;
    state_.result = dialog.ModalResult();
    if (auto* label = Find<zorui::UI_StaticText>(dialog, "PopupStaticTextID"))
        state_.label = zorcore::ToUtf8(label->GetValue());
    if (auto* cbr = Find<zorui::UI_RadioButton>(dialog, "CompressionTypeCbrID"))
        state_.cbr = cbr->GetValue();
    if (auto* vbr = Find<zorui::UI_RadioButton>(dialog, "CompressionTypeVbrID"))
        state_.vbr = vbr->GetValue();
    if (auto* popup = Find<zorui::UI_Popup>(dialog, "BitratePopupID")) {
        state_.popupIndex = popup->GetValue();
        for (int32_t i = 0; i < popup->ItemCount(); ++i)
            state_.items.push_back(zorcore::ToUtf8(popup->ItemText(i)));
    }
}

bool ParseDialogActions(const std::string& list, std::vector<zorui::ScriptedAction>& actions,
                        std::string& error) {
    using Kind = zorui::ScriptedAction::Kind;
    actions.clear();
    std::istringstream in(list);
    std::string word;
    // Words are not trimmed: "cbr, ok" stops at " ok". An empty list gives no actions and
    // succeeds.
    while (std::getline(in, word, ',')) {
        zorui::ScriptedAction action;
        if (word == "cbr" || word == "vbr") {
            action.kind = Kind::Click;
            action.control = word == "cbr" ? "CompressionTypeCbrID" : "CompressionTypeVbrID";
        } else if (word.rfind("select:", 0) == 0 && ParseItem(word.substr(7), action.item)) {
            action.kind = Kind::Select;
        } else if (word == "ok") {
            action.kind = Kind::Ok;
        } else if (word == "cancel") {
            action.kind = Kind::Cancel;
        } else if (word == "close") {
            action.kind = Kind::Close;
        } else {
            error = word;
            // Actions parsed before the bad word remain in the list, so callers must check the
            // result first.
            return false;
        }
        actions.push_back(std::move(action));
    }
    return true;
}

} // namespace pylohost
