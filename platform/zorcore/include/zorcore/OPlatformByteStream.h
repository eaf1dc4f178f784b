#pragma once
#include "zorcore/File.h"
#include "zorcore/OByteStream.h"

namespace zorcore {

// Output stream on a file, open from construction to destruction. Opening
// creates a missing file and keeps the bytes of an existing one; writes go
// to the position last set (0 at first).
class ZOR_API OPlatformByteStream final : public OByteStream {
  public:
    OPlatformByteStream(const File& file, uint32_t flags);
    ~OPlatformByteStream() override;
    OPlatformByteStream(const OPlatformByteStream&) = delete;
    OPlatformByteStream& operator=(const OPlatformByteStream&) = delete;

    void WriteByte(uint8_t value) override;
    void WriteBlock(const void* source, uint32_t count) override;
    void CurPos(uint64_t position) override;
    uint64_t CurPos() const override;
    uint64_t Length() const override;
    void Flush() override;

  private:
    int fd_ = -1;
    uint64_t position_ = 0;
};

} // namespace zorcore
