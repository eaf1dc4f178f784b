#pragma once

#include <cstdint>

// The module's one exported function: every host call comes through here.
extern "C" __attribute__((visibility("default"))) int32_t
PyloInterface(int32_t selector, void* handle, void* hostObject);
