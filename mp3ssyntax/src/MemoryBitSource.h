#pragma once
#include "mp3ssyntax/BitSource.h"

#include "pylo/bits/BitReader.h"

#include <cstddef>
#include <cstdint>

namespace mp3s {

// Bits of a byte buffer held by the caller; the end of the buffer ends the data.
class MemoryBitSource : public BitSource {
  public:
    MemoryBitSource(const uint8_t* data, size_t count) : reader_(data, count) {}

    int32_t Read(unsigned count) override {
        if (reader_.BitsLeft() < count)
            return -1;
        return static_cast<int32_t>(reader_.Read(count));
    }
    size_t Position() const { return reader_.Position(); }

  private:
    pylo::bits::BitReader reader_;
};

} // namespace mp3s
