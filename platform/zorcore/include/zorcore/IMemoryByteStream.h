#pragma once
#include "zorcore/IByteStream.h"

#include <cstddef>
#include <vector>

namespace zorcore {

// Input stream over bytes in memory (a copy is kept).
class ZOR_API IMemoryByteStream final : public IByteStream {
  public:
    explicit IMemoryByteStream(std::vector<uint8_t> bytes);
    IMemoryByteStream(const void* bytes, size_t count);

    bool ReadByte(uint8_t& value) override;
    uint32_t ReadBlock(void* destination, uint32_t count) override;
    void CurPos(uint64_t position) override;
    uint64_t CurPos() const override;
    uint64_t Length() const override;

  private:
    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
};

} // namespace zorcore
