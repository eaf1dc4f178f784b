#pragma once
#include "zorcore/OByteStream.h"

#include <cstddef>
#include <vector>

namespace zorcore {

// Collects writes in memory and passes them on to a target stream that it
// does not own; the target must outlive it. bufferSize bytes are held at most;
// a single write of at least directSize bytes that does not fit goes straight
// to the target. Seeking hands the buffer on first. Destruction flushes too,
// but swallows errors: call Flush first where they matter.
class ZOR_API OBufferedByteStream final : public OByteStream {
  public:
    OBufferedByteStream(OByteStream& target, uint32_t bufferSize, uint32_t directSize);
    ~OBufferedByteStream() override;
    OBufferedByteStream(const OBufferedByteStream&) = delete;
    OBufferedByteStream& operator=(const OBufferedByteStream&) = delete;

    void WriteByte(uint8_t value) override;
    void WriteBlock(const void* source, uint32_t count) override;
    void CurPos(uint64_t position) override;
    uint64_t CurPos() const override;
    uint64_t Length() const override;
    void Flush() override;

  private:
    OByteStream& target_;
    std::vector<uint8_t> buffer_;
    size_t capacity_;
    uint32_t directSize_;
};

} // namespace zorcore
