/*
 * Packs bit fields into bytes. A zero byte is added whenever a bit starts a new one, so Put sets
 * only the ones and an unfinished last byte already reads as zero-padded.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pylo::test {

// Most-significant-bit-first writer for building test streams.
class TestBitWriter {
  public:
    // Writes the low count bits; count must not exceed 32.
    void Put(uint32_t value, unsigned count) {
        for (unsigned i = count; i-- > 0;) {
            if (bitCount_ % 8 == 0)
                bytes_.push_back(0);
            if ((value >> i) & 1u)
                bytes_.back() |= static_cast<uint8_t>(0x80u >> (bitCount_ % 8));
            ++bitCount_;
        }
    }
    void PadToByte() {
        while (bitCount_ % 8)
            Put(0, 1);
    }
    size_t BitCount() const { return bitCount_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    size_t bitCount_ = 0;
};

} // namespace pylo::test
