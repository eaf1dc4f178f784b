#pragma once
#include "mp3ssyntax/BitSource.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace mp3sdec {

// Holds the payload of the current surround frame and reads it most
// significant bit first through a small bit cache.
class SideInfoBitReader : public mp3s::BitSource {
  public:
    static constexpr size_t kCapacity = 1024;

    // Forgets everything: no bytes, nothing read.
    void Reset();
    // Keeps the unread bytes, moves them to the front and appends `count`
    // bytes; what does not fit the buffer is dropped (returns false then).
    bool Load(const uint8_t* bytes, size_t count);

    // Up to 25 bits; -1 when the bytes run out first.
    int32_t Read(unsigned count) override;
    // Skips to the next byte boundary counted from the last reset; true when
    // the skipped bits are all zero (or none had to be skipped).
    bool Align();

    // Bytes loaded but not yet taken into the bit cache.
    size_t UnfetchedBytes() const { return fill_ - index_; }
    size_t BitsRead() const { return bitsRead_; }
    // A payload was loaded and nothing was read from it yet.
    bool Fresh() const { return bitsRead_ == 0 && fill_ > 0; }

  private:
    std::array<uint8_t, kCapacity> buffer_{};
    size_t index_ = 0;
    size_t fill_ = 0;
    uint64_t cache_ = 0;
    unsigned cacheBits_ = 0;
    size_t bitsRead_ = 0;
};

} // namespace mp3sdec
