#pragma once
#include "zorui/UI_ControlView.h"

namespace zorui {

// An on/off button of a group: the radio buttons under the same parent view.
class ZOR_API UI_RadioButton : public UI_ControlView {
  public:
    explicit UI_RadioButton(std::string id)
        : UI_ControlView(NodeKind::RadioButton, std::move(id)) {}
    ~UI_RadioButton() override;

    void SetValue(bool on);
    bool GetValue() const { return on_; }

    // The user clicked it: it goes on and the others of its group off; only
    // a button that was off notifies (clicking one that is on changes nothing).
    void UserClick();

  private:
    bool on_ = false;
};

} // namespace zorui
