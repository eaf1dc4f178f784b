#pragma once
#include <cstdlib>
#include <string>

namespace pylo::test {

// Folder of the repository and of the build tree, handed to every test by CTest.
inline std::string SourceDir() {
    const char* dir = std::getenv("PYLO_SOURCE_DIR");
    return dir ? dir : ".";
}
inline std::string BinaryDir() {
    const char* dir = std::getenv("PYLO_BINARY_DIR");
    return dir ? dir : ".";
}
// Folder of the conformance streams: PYLO_CONFORMANCE_DIR, else beside the repository.
inline std::string ConformanceDir() {
    const char* dir = std::getenv("PYLO_CONFORMANCE_DIR");
    return dir ? dir : SourceDir() + "/../shared/conformance";
}

} // namespace pylo::test
