#include "zorcore/OPlatformByteStream.h"

#include "PosixFile.h"
#include "zorcore/StreamFlags.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zorcore {

OPlatformByteStream::OPlatformByteStream(const File& file, uint32_t flags)
    : fd_(posix::OpenOrThrow(file.NativePath(), O_WRONLY | O_CREAT)) {
    if (flags & kStreamFlagsSequential) {
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
}

OPlatformByteStream::~OPlatformByteStream() {
    posix::CloseQuietly(fd_);
}

void OPlatformByteStream::WriteByte(uint8_t value) {
    WriteBlock(&value, 1);
}

void OPlatformByteStream::WriteBlock(const void* source, uint32_t count) {
    posix::WriteAt(fd_, source, count, position_);
    position_ += count;
}

void OPlatformByteStream::CurPos(uint64_t position) {
    position_ = position;
}

uint64_t OPlatformByteStream::CurPos() const {
    return position_;
}

uint64_t OPlatformByteStream::Length() const {
    return posix::LengthOf(fd_);
}

void OPlatformByteStream::Flush() {
    // Writes go straight to the system; nothing is held here.
}

} // namespace zorcore
