#pragma once
#include "zorui/DialogPresenter.h"

namespace zorui {

// A real window on the desktop. The window system's part is a library of its
// own (libzorui_gtk.so beside this one), loaded when the first dialog is
// shown, so that nothing needs a display until then. Without the library or
// without a display, the dialog ends as closed with the reason.
class ZOR_API WindowPresenter : public DialogPresenter {
  public:
    ~WindowPresenter() override;
    void Present(UI_Dialog& dialog) override;
};

// The window draws a layout unit as this many pixels.
constexpr int32_t kWindowPixelsPerUnit = 2;

// Entry point of the window library: shows the dialog modally and returns
// null, or returns why it cannot (a text that lives as long as the library).
using PresentInWindowFunction = const char* (*)(UI_Dialog* dialog);
constexpr const char* kPresentInWindowSymbol = "ZoruiPresentInWindow";
constexpr const char* kWindowLibraryName = "libzorui_gtk.so";

} // namespace zorui
