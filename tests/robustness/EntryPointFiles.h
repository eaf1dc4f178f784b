#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pylo::test {

// What a host saw when it wrote a file through the entry point.
struct EntryWrite {
    int32_t beginStatus = -100;
    int32_t blockStatus = 0;  // of the first block refused, 0 when none was
    int32_t endStatus = -100; // -100 when end-write was not reached
    std::vector<std::string> errors;
};

// Writes `frames` sample frames of a sine per channel (32-bit float blocks of
// one second) through selectors 17, 18 and 19, with the settings text given.
EntryWrite WriteThroughEntry(const std::string& path, int32_t channels, int32_t rate,
                             const std::u16string& settings, uint64_t frames);

// What a host saw when it read a file through the entry point.
struct EntryRead {
    int32_t openStatus = -100;
    int32_t readStatus = -100;
    int32_t channels = 0;
    uint64_t frames = 0;
    double sumOfSquares = 0; // over every sample read
    std::vector<std::string> errors;
};

// Opens the file (selector 5), describes it (6), reads it to the end in
// blocks (7) and closes it (12).
EntryRead ReadThroughEntry(const std::string& path, int32_t block = 4096);

} // namespace pylo::test
