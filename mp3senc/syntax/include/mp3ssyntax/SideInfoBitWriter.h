#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mp3s {

struct PairCode;

// Collects side-information bits most significant bit first.
class SideInfoBitWriter {
  public:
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
    std::vector<uint8_t> bytes_;
    size_t bits_ = 0;
};

} // namespace mp3s
