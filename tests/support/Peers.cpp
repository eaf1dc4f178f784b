/*
 * Runs outside programs through the shell and quotes their arguments.
 */
#include "Peers.h"

#include <cstdlib>
#include <sys/wait.h>

namespace pylo::test {

bool RunQuiet(const std::string& commandLine) {
    const int status = std::system((commandLine + " >/dev/null 2>&1 </dev/null").c_str());
    // Death by a signal counts as failure, as does the shell's status 127 for a command it cannot
    // find.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
            // added and a new one opened: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

} // namespace pylo::test
