#pragma once
#include "zorcore/Export.h"

namespace zorcore {

// The text of the framework's contract error.
ZOR_API extern const char* const kInputContractViolation;

// Tells whoever watches that a contract check failed. There is no dialog here:
// the failure is written to standard error and the answer is "do not break".
ZOR_API bool BreakAfterContractDialog(const char* expression, const char* file, int line);

// True when a debugger traces this process.
ZOR_API bool IsDebuggerAttached();

// Reports the failed check, stops at a debugger break when asked to, then
// raises the contract error ("An input contract violation has occurred!").
[[noreturn]] ZOR_API void InputContractViolation(const char* expression, const char* file,
                                                 int line);

} // namespace zorcore

// Checks an input contract; a false expression raises the contract error.
#define ZOR_REQUIRE(expr, file)                                                                    \
    do {                                                                                           \
        if (!(expr))                                                                               \
            ::zorcore::InputContractViolation(#expr, file, __LINE__);                              \
    } while (false)
