#pragma once
#include "pylohost/ModuleLibrary.h"

#include <string>
#include <vector>

namespace pylohost::app {

using Args = std::vector<std::string>;

// Each command prints `key: value` lines on standard output and returns the
// process exit code; errors go to standard error.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(const ModuleLibrary& module, const Args& args);
};

// The table in main.cpp lists every command; each lives in a file of its own.
int Identify(const ModuleLibrary& module, const Args& args);
int Selector(const ModuleLibrary& module, const Args& args);
int Negotiate(const ModuleLibrary& module, const Args& args);
int Encode(const ModuleLibrary& module, const Args& args);
int Info(const ModuleLibrary& module, const Args& args);
int Decode(const ModuleLibrary& module, const Args& args);
int Dialog(const ModuleLibrary& module, const Args& args);

} // namespace pylohost::app
