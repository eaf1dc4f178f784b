#pragma once
#include <string>

namespace pylo::test {

// Hides the display names (DISPLAY, WAYLAND_DISPLAY) from the process for
// one scope, as on a machine without a display, and puts them back after.
class NoDisplay {
  public:
    NoDisplay();
    ~NoDisplay();
    NoDisplay(const NoDisplay&) = delete;
    NoDisplay& operator=(const NoDisplay&) = delete;

  private:
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    Saved saved_[2];
};

} // namespace pylo::test
