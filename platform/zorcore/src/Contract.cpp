#include "zorcore/Contract.h"

#include "zorcore/Error.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

namespace zorcore {

const char* const kInputContractViolation =
    "$$$/zorcore/utility/Error/Contract/InputContractViolation=An input contract violation has "
    "occurred!";

bool BreakAfterContractDialog(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "contract failed: %s (%s:%d)\n", expression, file, line);
    return false;
}

bool IsDebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0)
            return line.find_first_of("123456789") != std::string::npos;
    }
    return false;
}

void InputContractViolation(const char* expression, const char* file, int line) {
    if (BreakAfterContractDialog(expression, file, line) && IsDebuggerAttached())
        std::raise(SIGTRAP);
    ThrowError(0, kInputContractViolation, 105, 25, true, UString(), UString(), UString(),
               UString());
}

} // namespace zorcore
