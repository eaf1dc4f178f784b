#pragma once
#include "pylo/host/FileFormat.h"

#include <cstdint>

namespace pylo::host {

// The host's window that a dialog is shown over: on X11 the window's XID
// (cast to a pointer), or null for none.
using WindowHandle = void*;

// Host object of selector 15: show the export settings dialog.
class SettingsDialogRequest : public HostRequest {
  public:
    virtual FileFormat* GetFormat() = 0;           // slot 2
    virtual WindowHandle GetParentWindow() = 0;    // slot 3
    virtual void SetCancelled(bool cancelled) = 0; // slot 4
    virtual void Reserved5() {}
    virtual int64_t GetOptions() = 0; // slot 6
};

} // namespace pylo::host
