#include "zorcore/IMemoryByteStream.h"

#include <algorithm>
#include <cstring>

namespace zorcore {

IMemoryByteStream::IMemoryByteStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

IMemoryByteStream::IMemoryByteStream(const void* bytes, size_t count)
    : bytes_(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count) {}

bool IMemoryByteStream::ReadByte(uint8_t& value) {
    return ReadBlock(&value, 1) == 1;
}

uint32_t IMemoryByteStream::ReadBlock(void* destination, uint32_t count) {
    if (count == 0 || position_ >= bytes_.size()) {
        return 0;
    }
    const uint64_t n = std::min<uint64_t>(count, bytes_.size() - position_);
    std::memcpy(destination, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return static_cast<uint32_t>(n);
}

void IMemoryByteStream::CurPos(uint64_t position) {
    position_ = position;
}

uint64_t IMemoryByteStream::CurPos() const {
    return position_;
}

uint64_t IMemoryByteStream::Length() const {
    return bytes_.size();
}

} // namespace zorcore
