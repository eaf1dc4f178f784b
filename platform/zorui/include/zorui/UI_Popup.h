#pragma once
#include "zorui/UI_ControlView.h"

#include <vector>

namespace zorui {

// A drop-down list of text items with at most one selected.
class ZOR_API UI_Popup : public UI_ControlView {
  public:
    static constexpr int32_t kNoSelection = -1;

    explicit UI_Popup(std::string id) : UI_ControlView(NodeKind::Popup, std::move(id)) {}
    ~UI_Popup() override;

    // Appends an item; index receives its position when not null.
    void AddItem(const zorcore::UString& text, int32_t* index);
    // Removes the item at the index; false when there is none. A selection
    // behind it moves up with it; removing the selected item clears it.
    bool RemoveItem(int32_t index);
    int32_t ItemCount() const { return static_cast<int32_t>(items_.size()); }
    const zorcore::UString& ItemText(int32_t index) const { return items_.at(index); }

    // The selected index, or kNoSelection.
    int32_t GetValue() const { return selected_; }
    // Selects an existing index, or nothing for any other value.
    void SetValue(int32_t index);

    // Whether the selected item carries a check mark in the open list.
    void SetItemCheckStyle(bool checked);
    bool ItemCheckStyle() const { return checkStyle_; }
    // The framework's style word of the open list, kept for the window; a
    // window that draws the list its own way may ignore it.
    void SetMenuStyle(int32_t style) { menuStyle_ = style; }
    int32_t MenuStyle() const { return menuStyle_; }

    // The user picked an item: selects it and, when the selection changed,
    // notifies. False for an index that names no item.
    bool UserSelect(int32_t index);

  private:
    std::vector<zorcore::UString> items_;
    int32_t selected_ = kNoSelection;
    bool checkStyle_ = false;
    int32_t menuStyle_ = 0;
};

} // namespace zorui
