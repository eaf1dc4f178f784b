#pragma once
#include "zorcore/Export.h"
#include "zorcore/UString.h"

#include <cstdint>

namespace zorcore {

// A file named by its path. A plain value: copying it copies the name, and
// nothing is held open. Failures raise StreamException.
class ZOR_API File {
  public:
    File() = default;
    explicit File(UString path);

    const UString& FullPath() const { return path_; }
    // The path as the C runtime and the system calls take it.
    std::string NativePath() const;

    bool Exists() const;
    // Creates the file when it is missing. An existing file is left as it is,
    // or emptied when replaceExisting is set.
    void Create(bool replaceExisting) const;
    // Removes the file; a missing file is not an error.
    void Delete() const;
    // Selector 0 (the only one): the length in bytes.
    uint64_t Size(int selector = 0) const;

    // Creates a new, empty file with a name of its own in the folder of
    // `beside`, for writing a replacement of it.
    static File CreateUniqueBeside(const File& beside);
    // Puts this file's bytes on the disk and moves it to the path of
    // `target`, in one step replacing any file there.
    void ReplaceFile(const File& target) const;

  private:
    UString path_;
};

} // namespace zorcore
