#pragma once
#include "zorui/UI_Node.h"

#include <string>

namespace zorui {

// Reads a layout archive (XML, <ui-archive version="1">) into its node tree.
// Each <node> has a kind ("sub-view", "layout-view", "static-text", "popup",
// "radio-button", "text-button"), an identifier, bounds ("left top width
// height"), and may have "auto-layout" ("vertical", "horizontal"),
// "font-size" and "text" (a localisation key, in parentheses or not, which
// the Localizer resolves). An archive that cannot be read raises the
// framework's error naming what is wrong.
ZOR_API NodeRef ReadNodeArchive(const std::string& xml);

} // namespace zorui
