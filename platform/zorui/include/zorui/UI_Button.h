#pragma once
#include "zorui/UI_ControlView.h"

namespace zorui {

// A push button with a title.
class ZOR_API UI_Button : public UI_ControlView {
  public:
    explicit UI_Button(std::string id) : UI_ControlView(NodeKind::TextButton, std::move(id)) {}
    ~UI_Button() override;

    // The user pressed it: notifies.
    void UserClick() { NotifyChanged(); }
};

} // namespace zorui
