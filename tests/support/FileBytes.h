#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pylo::test {

using Bytes = std::vector<uint8_t>;

// Whole-file reads and writes for fixtures and checks; failures abort the test
// program with a message, since a fixture that cannot be made is a broken test.
Bytes ReadFileBytes(const std::string& path);
// The whole file, or nothing when it cannot be opened (for callers that check).
Bytes ReadFileBytesOrEmpty(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);
// Writes the bytes and extends the file with zeros to `length` bytes without
// storing them (a sparse file), for fixtures of many gigabytes.
void WriteSparseFile(const std::string& path, const Bytes& bytes, uint64_t length);
// count bytes from offset (fewer at the end of the file), for files too large to read whole.
Bytes ReadFileRange(const std::string& path, uint64_t offset, size_t count);

} // namespace pylo::test
