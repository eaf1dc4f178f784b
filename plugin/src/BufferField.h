#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace pylo {

using ByteBuffer = std::vector<uint8_t>;

namespace detail {
inline bool FieldFits(const ByteBuffer& buffer, size_t offset, size_t width) {
    return offset <= buffer.size() && buffer.size() - offset >= width;
}
} // namespace detail

// Little-endian field of a chunk body: 0 when it does not lie wholly inside
// the buffer, so a short chunk reads as zeros. T is uint8_t .. uint64_t.
template <typename T> T ReadBufferField(const ByteBuffer& buffer, size_t offset) {
    static_assert(std::is_unsigned_v<T> && sizeof(T) <= 8, "an unsigned field of 8 to 64 bits");
    if (!detail::FieldFits(buffer, offset, sizeof(T))) {
        return 0;
    }
    T value = 0;
    for (size_t i = sizeof(T); i-- > 0;) {
        value = static_cast<T>((uint64_t{value} << 8) | buffer[offset + i]);
    }
    return value;
}

// Stores a little-endian field; nothing when it would not fit.
template <typename T> void WriteBufferField(ByteBuffer& buffer, size_t offset, T value) {
    static_assert(std::is_unsigned_v<T> && sizeof(T) <= 8, "an unsigned field of 8 to 64 bits");
    if (!detail::FieldFits(buffer, offset, sizeof(T))) {
        return;
    }
    for (size_t i = 0; i < sizeof(T); ++i) {
        buffer[offset + i] = static_cast<uint8_t>(uint64_t{value} >> (8 * i));
    }
}

} // namespace pylo
