/*
 * Creates a uniquely named folder and deletes it on destruction; process id and counter keep
 * parallel tests apart.
 */
#include "TempDir.h"

#include <atomic>
#include <system_error>
#include <unistd.h>

namespace pylo::test {

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("pylo-test-" + std::to_string(::getpid()) + "-" +
                        std::to_string(counter.fetch_add(1)));
        // False means the name exists, so the next number is tried; other errors throw.
        if (std::filesystem::create_directory(path_)) {
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace pylo::test
