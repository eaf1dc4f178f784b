#pragma once
#include <cstdint>

namespace mp3sdec {

// Statistics of one header field over the frames of a stream.
struct ValueStats {
    int32_t count = 0;
    int32_t sum = 0;
    int32_t first = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t constant = 1; // stays 1 until a value differs from the first

    void Add(int32_t value);
    int32_t Mean() const { return count == 0 ? 0 : sum / count; }
};

} // namespace mp3sdec
