#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace mp3s {

struct PairCode;

// Collects side-information bits most significant bit first, into at most
// `capacity` bytes: a bit that would start a byte past them throws
// std::length_error and is not written.
class SideInfoBitWriter {
  public:
    explicit SideInfoBitWriter(size_t capacity = std::numeric_limits<size_t>::max())
        : capacity_(capacity) {}

    // The low `count` bits of `value` (count 0 to 32).
    void Write(uint32_t value, unsigned count);
    void Write(const PairCode& code);
    // Zero bits up to the next byte boundary.
    void AlignWithZeros();

    size_t BitCount() const { return bits_; }
    // The bytes written so far; a partial last byte is padded with zeros.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    void Clear() {
        bytes_.clear();
        bits_ = 0;
    }

  private:
    size_t capacity_;
    std::vector<uint8_t> bytes_;
    size_t bits_ = 0;
};

} // namespace mp3s
