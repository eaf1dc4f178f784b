/*
 * Lowers the process's soft file size limit and restores it once, through Lift or the destructor.
 * The hard limit stays as it was, which is why the old value can be set again without privileges.
 */
#include "FileSizeLimit.h"

#include <csignal>
#include <stdexcept>

namespace pylo::test {

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0)
        throw std::runtime_error("fixture: cannot read the file size limit");
    rlimit limited = saved_;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    // Ignored before the limit drops, so that no write in between can end the process.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
        std::signal(SIGXFSZ, savedHandler_);
        throw std::runtime_error("fixture: cannot set the file size limit");
    }
    active_ = true;
}

FileSizeLimit::~FileSizeLimit() {
    Lift();
}

void FileSizeLimit::Lift() {
    if (!active_)
        return;
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
    active_ = false;
}

} // namespace pylo::test
