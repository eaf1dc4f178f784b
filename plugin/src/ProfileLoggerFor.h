#pragma once
#include "zorcore/Profiler.h"

#include <memory>

namespace pylo {

// The logger of one profiled label, handed to a section only while
// conditional profiling is on (null otherwise).
inline tesscore::ProfileLogger*
ProfileLoggerFor(const std::unique_ptr<tesscore::ProfileLogger>& logger) {
    return tesscore::IsConditionalProfiling() ? logger.get() : nullptr;
}

} // namespace pylo

// A profiled section `name` to the end of the enclosing block. The label's
// logger is created once, by the initialiser of a function-local static, so
// threads that reach it first at the same time wait for one creation.
#define PYLO_PROFILE(name, label)                                                                  \
    static const std::unique_ptr<tesscore::ProfileLogger> name##Logger =                           \
        tesscore::CreateNewProfileLogger(label);                                                   \
    tesscore::ProfileSection name(::pylo::ProfileLoggerFor(name##Logger))
