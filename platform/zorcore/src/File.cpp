#include "zorcore/File.h"

#include "PosixFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zorcore {
namespace {

// Room for the name part that CreateUniqueBeside adds, within the 255 bytes
// a file name may have.
constexpr size_t kLongestBaseName = 200;

// A name part that no other writer, in this process or another, is likely to
// pick at the same moment; creation with O_EXCL settles the rest.
std::string UniqueSuffix() {
    static std::atomic<uint32_t> counter{0};
    const auto ticks =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const uint64_t mixed = ticks ^ (uint64_t{counter.fetch_add(1)} * 0x9E3779B97F4A7C15u);
    char text[40];
    std::snprintf(text, sizeof text, ".%x.%012llx.part", static_cast<unsigned>(::getpid()),
                  static_cast<unsigned long long>(mixed & 0xFFFFFFFFFFFFu));
    return text;
}

// The leading bytes of a UTF-8 name, cut at a character boundary.
std::string CutName(const std::string& name, size_t most) {
    if (name.size() <= most)
        return name;
    size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

[[noreturn]] void ThrowSavedErrno(int saved, StreamException::Kind kind, const std::string& what,
                                  const std::string& path) {
    errno = saved;
    posix::ThrowErrno(kind, what, path);
}

} // namespace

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

File File::CreateUniqueBeside(const File& beside) {
    const std::string target = beside.NativePath();
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name =
        CutName(slash == std::string::npos ? target : target.substr(slash + 1), kLongestBaseName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "." + name + UniqueSuffix();
        File created(FromUtf8(path)); // made first, so that nothing fails once the file exists
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            posix::CloseQuietly(fd);
            return created;
        }
        if (errno != EEXIST && errno != EINTR)
            posix::ThrowErrno(StreamException::Kind::Create, "cannot create a file beside", target);
    }
    throw StreamException(StreamException::Kind::Create,
                          "no free name for a file beside '" + target + "'");
}

void File::ReplaceFile(const File& target) const {
    const std::string from = NativePath();
    const int fd = posix::OpenOrThrow(from, O_RDONLY);
    const int synced = ::fsync(fd);
    const int syncError = errno;
    posix::CloseQuietly(fd);
    if (synced != 0)
        ThrowSavedErrno(syncError, StreamException::Kind::Flush, "cannot put on disk", from);
    const std::string to = target.NativePath();
    if (::rename(from.c_str(), to.c_str()) != 0)
        posix::ThrowErrno(StreamException::Kind::Rename, "cannot move '" + from + "' to", to);
}

} // namespace zorcore
