#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pylo::mp3core {

// Fast most-significant-bit-first reader over the reservoir, with a 64-bit
// cache. The buffer must carry at least kPadding readable bytes after
// `sizeBytes`, so loads near the end never touch memory outside it; reads
// past the end yield padding bits.
class MainDataReader {
  public:
    static constexpr size_t kPadding = 16;

    MainDataReader(const uint8_t* data, size_t sizeBytes)
        : data_(data), limitBits_(sizeBytes * 8) {}

    // Up to 32 bits, without consuming them.
    uint32_t Peek(unsigned count) {
        if (count == 0)
            return 0;
        if (available_ < count)
            Refill();
        return static_cast<uint32_t>(cache_ >> (64 - count));
    }
    void Skip(unsigned count) {
        pos_ += count;
        if (count < available_) {
            cache_ <<= count;
            available_ -= count;
        } else {
            available_ = 0;
        }
    }
    uint32_t Read(unsigned count) {
        const uint32_t v = Peek(count);
        Skip(count);
        return v;
    }
    size_t Position() const { return pos_; }
    void Seek(size_t bitPos) {
        pos_ = bitPos;
        available_ = 0;
    }

  private:
    void Refill() {
        const size_t pos = pos_ < limitBits_ ? pos_ : limitBits_;
        uint64_t w;
        std::memcpy(&w, data_ + (pos >> 3), sizeof(w));
        cache_ = __builtin_bswap64(w) << (pos & 7);
        available_ = 64 - static_cast<unsigned>(pos & 7);
    }

    const uint8_t* data_;
    size_t limitBits_;
    size_t pos_ = 0;
    uint64_t cache_ = 0;
    unsigned available_ = 0;
};

} // namespace pylo::mp3core
