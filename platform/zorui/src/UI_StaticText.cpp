#include "zorui/UI_StaticText.h"

namespace zorui {

UI_StaticText::~UI_StaticText() = default;

} // namespace zorui
