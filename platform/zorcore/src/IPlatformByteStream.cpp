#include "zorcore/IPlatformByteStream.h"

#include "PosixFile.h"
#include "zorcore/StreamFlags.h"

#include <fcntl.h>

namespace zorcore {

IPlatformByteStream::IPlatformByteStream(const File& file, uint32_t flags)
    : fd_(posix::OpenOrThrow(file.NativePath(), O_RDONLY)) {
    if (flags & kStreamFlagsSequential) {
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
}

IPlatformByteStream::~IPlatformByteStream() {
    posix::CloseQuietly(fd_);
}

bool IPlatformByteStream::ReadByte(uint8_t& value) {
    return ReadBlock(&value, 1) == 1;
}

uint32_t IPlatformByteStream::ReadBlock(void* destination, uint32_t count) {
    const size_t n = posix::ReadAt(fd_, destination, count, position_);
    position_ += n;
    return static_cast<uint32_t>(n);
}

void IPlatformByteStream::CurPos(uint64_t position) {
    position_ = position;
}

uint64_t IPlatformByteStream::CurPos() const {
    return position_;
}

uint64_t IPlatformByteStream::Length() const {
    return posix::LengthOf(fd_);
}

} // namespace zorcore
