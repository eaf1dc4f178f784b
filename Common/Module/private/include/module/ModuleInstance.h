#pragma once

namespace pylo::module {

// Reasons the loader gives the library's attach and detach hook.
constexpr int kProcessDetach = 0;
constexpr int kProcessAttach = 1;

// The library's attach and detach hook: attach records the module instance
// handle, detach clears it, other reasons change nothing. Always true.
bool SetModuleInstance(void* instance, int reason, void* reserved);

// The recorded module instance handle, or null.
void* GetModuleInstance();

} // namespace pylo::module
