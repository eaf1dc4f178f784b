#pragma once
#include <string>

namespace pylo::test {

// Runs a shell command line (the peers: ffmpeg, lame, sox, mpg123) with its
// output discarded; true when it exited with status 0.
bool RunQuiet(const std::string& commandLine);
// Quotes a path or argument for the shell.
std::string ShellQuote(const std::string& text);

} // namespace pylo::test
