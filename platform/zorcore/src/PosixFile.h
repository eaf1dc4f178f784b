#pragma once
// System-call helpers shared by File and the platform streams.
#include "zorcore/StreamException.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zorcore::posix {

// Raises StreamException of the kind with the text of errno.
[[noreturn]] void ThrowErrno(StreamException::Kind kind, const std::string& what,
                             const std::string& path);

// open(2) with close-on-exec; raises Open on failure.
int OpenOrThrow(const std::string& path, int flags);
void CloseQuietly(int fd);

// Whole reads and writes at a position, repeated across short transfers and
// interruptions. ReadAt returns fewer bytes only at the end of the file.
size_t ReadAt(int fd, void* destination, size_t count, uint64_t position);
void WriteAt(int fd, const void* source, size_t count, uint64_t position);
uint64_t LengthOf(int fd);

} // namespace zorcore::posix
