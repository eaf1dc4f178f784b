/*
 * Runs shell command lines through popen and reads back their output and exit status, with helpers
 * to quote arguments and to split the printed text into keys and values.
 */
#include "RunCommand.h"

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace pylo::test {

CommandResult RunCommand(const std::string& commandLine, bool mergeStandardError) {
    CommandResult result;
    const std::string line = commandLine + (mergeStandardError ? " 2>&1" : "");
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    // A command ended by a signal gives -1, as does a failed popen above.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool RunQuiet(const std::string& commandLine) {
    // The parentheses make the redirection cover a whole list such as `a; b`, not its last command
    // alone.
    return RunCommand("(" + commandLine + ") >/dev/null 2>&1").exitCode == 0;
}

std::string ShellQuote(const std::string& word) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes, escapes and reopens them:
    // it's becomes 'it'\''s'.
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::map<std::string, std::string> KeyValueLines(const std::string& output) {
    std::map<std::string, std::string> keys;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos)
            keys.emplace(line.substr(0, colon), line.substr(colon + 2));
    }
    return keys;
}

} // namespace pylo::test
