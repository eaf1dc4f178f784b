#pragma once
#include "zorcore/Export.h"

namespace zorui {

class UI_ControlView;

// What a change handler receives: the control that the user changed.
class ZOR_API UI_ControlMessage {
  public:
    explicit UI_ControlMessage(UI_ControlView& control) : control_(control) {}
    UI_ControlView* GetControl() const { return &control_; }

  private:
    UI_ControlView& control_;
};

} // namespace zorui
