#pragma once
#include "zorcore/File.h"
#include "zorcore/IByteStream.h"

namespace zorcore {

// Input stream on a file, open from construction to destruction.
// Construction raises StreamException when the file cannot be opened.
class ZOR_API IPlatformByteStream final : public IByteStream {
  public:
    IPlatformByteStream(const File& file, uint32_t flags);
    ~IPlatformByteStream() override;
    IPlatformByteStream(const IPlatformByteStream&) = delete;
    IPlatformByteStream& operator=(const IPlatformByteStream&) = delete;

    bool ReadByte(uint8_t& value) override;
    uint32_t ReadBlock(void* destination, uint32_t count) override;
    void CurPos(uint64_t position) override;
    uint64_t CurPos() const override;
    uint64_t Length() const override;

  private:
    int fd_ = -1;
    uint64_t position_ = 0;
};

} // namespace zorcore
