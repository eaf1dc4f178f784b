#include "zorui/UI_Popup.h"

namespace zorui {

UI_Popup::~UI_Popup() = default;

void UI_Popup::AddItem(const zorcore::UString& text, int32_t* index) {
    items_.push_back(text);
    if (index != nullptr)
        *index = ItemCount() - 1;
    AppearanceChanged();
}

bool UI_Popup::RemoveItem(int32_t index) {
    if (index < 0 || index >= ItemCount())
        return false;
    items_.erase(items_.begin() + index);
    if (selected_ == index)
        selected_ = kNoSelection;
    else if (selected_ > index)
        --selected_;
    AppearanceChanged();
    return true;
}

void UI_Popup::SetValue(int32_t index) {
    const int32_t selected = index >= 0 && index < ItemCount() ? index : kNoSelection;
    if (selected == selected_)
        return;
    selected_ = selected;
    AppearanceChanged();
}

void UI_Popup::SetItemCheckStyle(bool checked) {
    checkStyle_ = checked;
    AppearanceChanged();
}

bool UI_Popup::UserSelect(int32_t index) {
    if (index < 0 || index >= ItemCount())
        return false;
    if (index == selected_)
        return true;
    SetValue(index);
    NotifyChanged();
    return true;
}

} // namespace zorui
