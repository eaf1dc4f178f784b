/*
 * Copies both variables out of the environment on construction, removes them, and sets again in
 * the destructor those that had been set.
 */
#include "NoDisplay.h"

#include <cstdlib>

namespace pylo::test {

NoDisplay::NoDisplay() : saved_{{"DISPLAY", false, {}}, {"WAYLAND_DISPLAY", false, {}}} {
    for (Saved& s : saved_) {
        if (const char* value = std::getenv(s.name)) {
            s.set = true;
            // The copy has to come before unsetenv, after which the pointer from getenv may no
            // longer hold. An empty value still counts as set.
            s.value = value;
        }
        unsetenv(s.name);
    }
}

NoDisplay::~NoDisplay() {
    for (const Saved& s : saved_) {
        if (s.set)
            setenv(s.name, s.value.c_str(), 1);
    }
}

} // namespace pylo::test
