/*
 * Moves whole files, or ranges of them, between disk and byte vectors for the tests. Most failures
 * go through Fail, which prints the path and aborts, so callers need no checks;
 * ReadFileBytesOrEmpty is the exception, and its empty result can also mean an empty file.
 * WriteSparseFile stores its bytes with WriteFileBytes and then only changes the file's length.
 */
#include "FileBytes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace pylo::test {
namespace {

[[noreturn]] void Fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "fixture: cannot %s %s\n", what, path.c_str());
    std::abort();
}

} // namespace

Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail("read", path);
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes ReadFileBytesOrEmpty(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes ReadFileRange(const std::string& path, uint64_t offset, size_t count) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail("read", path);
    }
    in.seekg(static_cast<std::streamoff>(offset));
    Bytes bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    // Cuts the buffer to what was read: 4 bytes asked from offset 8 of a 10-byte file give 2, and
    // an offset past the end gives none.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open ignores the write and stays failed, so this check covers the
    // open too.
    if (!out) {
        Fail("write", path);
    }
}

void WriteSparseFile(const std::string& path, const Bytes& bytes, uint64_t length) {
    WriteFileBytes(path, bytes);
    std::error_code error;
    // The larger of the two lengths is used, so a small `length` can't cut off bytes just written.
    std::filesystem::resize_file(path, std::max<uint64_t>(length, bytes.size()), error);
    if (error) {
        Fail("extend", path);
    }
}

} // namespace pylo::test
