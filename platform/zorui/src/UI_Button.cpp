#include "zorui/UI_Button.h"

namespace zorui {

UI_Button::~UI_Button() = default;

} // namespace zorui
