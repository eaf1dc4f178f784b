#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pylo::test {

// Test-side writer of bit strings, most significant bit first.
class BitWriter {
  public:
    void Put(uint32_t value, unsigned bits);
    void PutBits(const BitWriter& other);
    void PadTo(size_t bits); // zero bits up to a total of `bits`
    void PadToByte() { PadTo((size_) + ((8 - (size_ & 7)) & 7)); }

    size_t Size() const { return size_; }
    bool Bit(size_t index) const { return (bytes_[index >> 3] >> (7 - (index & 7))) & 1u; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    size_t size_ = 0;
};

} // namespace pylo::test
