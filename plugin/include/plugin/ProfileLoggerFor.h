#pragma once
#include "zorcore/Profiler.h"

#include <memory>

namespace pylo {

// The logger of one profiled label: created once and kept in `logger`, handed
// to a section only while conditional profiling is on (null otherwise).
inline tesscore::ProfileLogger* ProfileLoggerFor(std::unique_ptr<tesscore::ProfileLogger>& logger,
                                                 const char* label) {
    if (!logger)
        logger = tesscore::CreateNewProfileLogger(label);
    return tesscore::IsConditionalProfiling() ? logger.get() : nullptr;
}

} // namespace pylo
