#include "zorcore/Profiler.h"

namespace tesscore {

std::unique_ptr<ProfileLogger> CreateNewProfileLogger(const char* label) {
    return std::make_unique<ProfileLogger>(label ? label : "");
}

bool IsConditionalProfiling() {
    return false;
}

} // namespace tesscore
