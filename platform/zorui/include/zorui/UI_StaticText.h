#pragma once
#include "zorui/UI_ControlView.h"

namespace zorui {

// A text label; the user cannot change it.
class ZOR_API UI_StaticText : public UI_ControlView {
  public:
    explicit UI_StaticText(std::string id) : UI_ControlView(NodeKind::StaticText, std::move(id)) {}
    ~UI_StaticText() override;

    void SetValue(const zorcore::UString& text) { SetText(text); }
    const zorcore::UString& GetValue() const { return Text(); }
};

} // namespace zorui
