#pragma once
#include <cstddef>
#include <cstdint>

namespace pylo::bits {

// Reads a byte buffer most significant bit first. Reading past the end yields
// zero bits and sets the overrun flag instead of touching memory outside it.
class BitReader {
  public:
    BitReader() = default;
    BitReader(const uint8_t* data, size_t sizeBytes) : data_(data), sizeBits_(sizeBytes * 8) {}

    // Up to 32 bits.
    uint32_t Read(unsigned count) {
        uint32_t value = Peek(count);
        Skip(count);
        return value;
    }
    bool ReadBit() { return Read(1) != 0; }

    uint32_t Peek(unsigned count) const {
        uint32_t value = 0;
        size_t pos = pos_;
        for (unsigned i = 0; i < count; ++i, ++pos) {
            uint32_t bit = 0;
            if (pos < sizeBits_)
                bit = (data_[pos >> 3] >> (7 - (pos & 7))) & 1u;
            value = (value << 1) | bit;
        }
        return value;
    }

    void Skip(size_t count) {
        pos_ += count;
        if (pos_ > sizeBits_)
            overrun_ = true;
    }
    void Seek(size_t bitPosition) {
        pos_ = bitPosition;
        overrun_ = pos_ > sizeBits_;
    }
    void AlignToByte() { Skip((8 - (pos_ & 7)) & 7); }

    size_t Position() const { return pos_; }
    size_t SizeBits() const { return sizeBits_; }
    size_t BitsLeft() const { return pos_ < sizeBits_ ? sizeBits_ - pos_ : 0; }
    bool Overrun() const { return overrun_; }

  private:
    const uint8_t* data_ = nullptr;
    size_t sizeBits_ = 0;
    size_t pos_ = 0;
    bool overrun_ = false;
};

} // namespace pylo::bits
