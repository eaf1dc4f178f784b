/*
 * Reads big-endian bit fields from a byte buffer: Load appends bytes, Read moves them one at a
 * time into a 64-bit cache and cuts fields off its top end.
 */
#include "SideInfoBitReader.h"

#include <algorithm>
#include <cstring>

namespace mp3sdec {

void SideInfoBitReader::Reset() {
    index_ = 0;
    fill_ = 0;
    cache_ = 0;
    cacheBits_ = 0;
    bitsRead_ = 0;
}

bool SideInfoBitReader::Load(const uint8_t* bytes, size_t count) {
    const size_t unread = fill_ - index_;
    std::memmove(buffer_.data(), buffer_.data() + index_, unread);
    index_ = 0;
    fill_ = unread;
    const size_t taken = std::min(count, kCapacity - fill_);
    if (taken > 0)
        std::memcpy(buffer_.data() + fill_, bytes, taken);
    fill_ += taken;
    return taken == count;
}

int32_t SideInfoBitReader::Read(unsigned count) {
    // With at most 24 bits left over when another byte is fetched, the cache never holds more than
    // 32 bits.
    if (count > 25)
        return -1;
    while (cacheBits_ < count) {
        if (index_ == fill_)
            return -1;
        cache_ = cache_ << 8 | buffer_[index_++];
        cacheBits_ += 8;
    }
    cacheBits_ -= count;
    const uint64_t value = (cache_ >> cacheBits_) & ((uint64_t{1} << count) - 1);
    cache_ &= (uint64_t{1} << cacheBits_) - 1;
    bitsRead_ += count;
    return static_cast<int32_t>(value);
}

bool SideInfoBitReader::Align() {
    // After 13 bits, 3 are skipped; after 16, none. Running out of bytes also gives false.
    const unsigned skip = static_cast<unsigned>((8 - bitsRead_ % 8) % 8);
    return skip == 0 || Read(skip) == 0;
}

} // namespace mp3sdec
