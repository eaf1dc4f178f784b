#pragma once
#include <cstdint>
#include <sys/resource.h>

namespace pylo::test {

// A full disk, as this process sees it: while the object lives, no file can
// grow beyond `bytes` (writes past it fail with EFBIG instead of raising
// SIGXFSZ). Needs no privileges; the old limit and signal handling come back
// with Lift or at the end.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    void Lift();

  private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
    bool active_ = false;
};

} // namespace pylo::test
