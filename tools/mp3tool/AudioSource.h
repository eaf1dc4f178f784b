#pragma once
#include "zorcore/IPlatformByteStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mp3tool {

// The audio bytes of a file, read in order through a window of 32 KB:
// everything between its ID3v2 tag and its ID3v1 trailer, located as the
// module's reader locates them.
class AudioSource {
  public:
    static constexpr size_t kWindowBytes = 32768;

    // False when the file cannot be opened or read.
    bool Open(const std::string& path);
    uint64_t Length() const { return end_ - start_; }
    // The first `count` audio bytes (fewer in a shorter stream); the read
    // position stays where it is.
    std::vector<uint8_t> Head(size_t count);

    // The unconsumed bytes of the window: at least half a window unless the
    // end of the audio data is near; none at the end.
    const uint8_t* Bytes() const { return window_.data() + consumed_; }
    size_t Available() const { return filled_ - consumed_; }
    // The caller took `count` of the available bytes.
    void Consume(size_t count);
    // False once a read failed.
    bool Ok() const { return ok_; }

  private:
    void Refill();

    std::unique_ptr<zorcore::IPlatformByteStream> stream_;
    uint64_t start_ = 0, end_ = 0;
    uint64_t next_ = 0; // file offset of the first byte not yet in the window
    std::vector<uint8_t> window_ = std::vector<uint8_t>(kWindowBytes);
    size_t filled_ = 0, consumed_ = 0;
    bool ok_ = true;
};

} // namespace mp3tool
