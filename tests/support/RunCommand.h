#pragma once
#include <string>

namespace pylo::test {

struct CommandResult {
    int exitCode = -1;
    std::string output; // standard output, and standard error when merged
};

// Runs a shell command line and collects what it prints.
CommandResult RunCommand(const std::string& commandLine, bool mergeStandardError = false);

} // namespace pylo::test
