#include "zorui/UI_RadioButton.h"

namespace zorui {

UI_RadioButton::~UI_RadioButton() = default;

void UI_RadioButton::SetValue(bool on) {
    if (on == on_)
        return;
    on_ = on;
    AppearanceChanged();
}

void UI_RadioButton::UserClick() {
    if (on_)
        return;
    if (UI_Node* group = Parent()) {
        for (const auto& node : group->Children()) {
            if (auto* other = dynamic_cast<UI_RadioButton*>(node.get()); other && other != this)
                other->SetValue(false);
        }
    }
    SetValue(true);
    NotifyChanged();
}

} // namespace zorui
