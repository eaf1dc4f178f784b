#pragma once
#include <cstddef>
#include <cstdint>

namespace pylo::bits {

// A most-significant-bit-first CRC of up to 16 bits over a bit string, with the
// generator given without its top term (0x8005 for CRC-16, 0x45 for CRC-8,
// 0x80F for CRC-12) and no final inversion.
class Crc {
  public:
    Crc(unsigned width, uint32_t polynomial, uint32_t initial)
        : width_(width), poly_(polynomial), mask_((1u << width) - 1u), value_(initial & mask_) {}

    void UpdateBits(uint32_t bits, unsigned count);
    void UpdateBytes(const uint8_t* data, size_t count);
    // `bitCount` bits of `data`, most significant bit of data[0] first.
    void UpdateBitString(const uint8_t* data, size_t bitOffset, size_t bitCount);

    uint32_t Value() const { return value_; }

    // The three checks the MP3 formats use.
    static Crc Mpeg16() { return Crc(16, 0x8005, 0xFFFF); }
    static Crc Record8() { return Crc(8, 0x45, 0xFF); }
    static Crc Surround12() { return Crc(12, 0x80F, 0xFFF); }

  private:
    unsigned width_;
    uint32_t poly_;
    uint32_t mask_;
    uint32_t value_;
};

} // namespace pylo::bits
