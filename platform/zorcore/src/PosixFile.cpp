#include "PosixFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace zorcore::posix {
namespace {

constexpr uint64_t kMaxOffset = static_cast<uint64_t>(std::numeric_limits<off_t>::max());

} // namespace

void ThrowErrno(StreamException::Kind kind, const std::string& what, const std::string& path) {
    throw StreamException(kind, what + " '" + path + "': " + std::strerror(errno));
}

int OpenOrThrow(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        ThrowErrno(StreamException::Kind::Open, "cannot open", path);
    }
    return fd;
}

void CloseQuietly(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
}

size_t ReadAt(int fd, void* destination, size_t count, uint64_t position) {
    auto* out = static_cast<unsigned char*>(destination);
    size_t done = 0;
    if (position > kMaxOffset - count) {
        return 0; // nothing can lie there
    }
    while (done < count) {
        const ssize_t n =
            ::pread(fd, out + done, count - done, static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw StreamException(StreamException::Kind::Read,
                                  std::string("read failed: ") + std::strerror(errno));
        }
        if (n == 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

void WriteAt(int fd, const void* source, size_t count, uint64_t position) {
    const auto* in = static_cast<const unsigned char*>(source);
    size_t done = 0;
    if (count > kMaxOffset || position > kMaxOffset - count) {
        throw StreamException(StreamException::Kind::Write, "write position out of range");
    }
    while (done < count) {
        const ssize_t n =
            ::pwrite(fd, in + done, count - done, static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw StreamException(StreamException::Kind::Write,
                                  std::string("write failed: ") + std::strerror(errno));
        }
        done += static_cast<size_t>(n);
    }
}

uint64_t LengthOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        throw StreamException(StreamException::Kind::Size,
                              std::string("cannot stat stream: ") + std::strerror(errno));
    }
    return static_cast<uint64_t>(st.st_size);
}

} // namespace zorcore::posix
