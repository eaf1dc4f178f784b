#pragma once
#include <map>
#include <string>

namespace pylo::test {

struct CommandResult {
    int exitCode = -1;
    std::string output; // standard output, and standard error when merged
};

// Runs a shell command line and collects what it prints.
CommandResult RunCommand(const std::string& commandLine, bool mergeStandardError = false);

// Runs a shell command line (the peers: ffmpeg, lame, sox, mpg123) with its
// output discarded; true when it exited with status 0.
bool RunQuiet(const std::string& commandLine);

// The `key: value` lines of a program's output; of a key given twice, the
// first value.
std::map<std::string, std::string> KeyValueLines(const std::string& output);

// Quotes a path or argument for the shell.
std::string ShellQuote(const std::string& word);

} // namespace pylo::test
