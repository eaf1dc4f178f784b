#include "zorcore/File.h"

#include "PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zorcore {

File::File(UString path) : path_(std::move(path)) {}

std::string File::NativePath() const {
    return ToUtf8(path_);
}

bool File::Exists() const {
    struct stat st {};
    return ::stat(NativePath().c_str(), &st) == 0;
}

void File::Create(bool replaceExisting) const {
    const std::string path = NativePath();
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (replaceExisting ? O_TRUNC : 0),
                    0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        posix::ThrowErrno(StreamException::Kind::Create, "cannot create", path);
    }
    posix::CloseQuietly(fd);
}

void File::Delete() const {
    const std::string path = NativePath();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        posix::ThrowErrno(StreamException::Kind::Delete, "cannot delete", path);
    }
}

uint64_t File::Size(int selector) const {
    if (selector != 0) {
        throw std::invalid_argument("File::Size: unknown size selector");
    }
    const std::string path = NativePath();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        posix::ThrowErrno(StreamException::Kind::Size, "cannot get the size of", path);
    }
    return static_cast<uint64_t>(st.st_size);
}

} // namespace zorcore
