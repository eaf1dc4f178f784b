#pragma once
#include <cstdint>

namespace mp3s {

// Where the side-information readers take their bits from, most significant
// bit first. Read returns the next `count` bits (0 to 25) as an unsigned
// number, or -1 when the data ends before `count` bits are there.
class BitSource {
  public:
    virtual ~BitSource() = default;
    virtual int32_t Read(unsigned count) = 0;

    // Skips `count` bits; false when the data ends first.
    bool Skip(uint32_t count) {
        while (count > 0) {
            const unsigned step = count > 16 ? 16 : count;
            if (Read(step) < 0)
                return false;
            count -= step;
        }
        return true;
    }
};

} // namespace mp3s
