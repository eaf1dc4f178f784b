#pragma once
#include <cstdint>

namespace mp3sdec {

// Running mean of the last 20 frame bitrates.
class BitrateAverage20 {
  public:
    static constexpr int kSize = 20;

    void Push(uint32_t bitrate) {
        ring_[next_] = bitrate;
        next_ = (next_ + 1) % kSize;
        if (count_ < kSize)
            ++count_;
        full_ = count_ == kSize;
    }
    bool Full() const { return full_; }
    // The mean over the ring when full, over the values seen before; 0 when none.
    uint32_t Mean() const {
        uint64_t sum = 0;
        for (uint32_t v : ring_)
            sum += v;
        if (full_)
            return static_cast<uint32_t>(sum / kSize);
        return count_ ? static_cast<uint32_t>(sum / count_) : 0;
    }

  private:
    uint32_t ring_[kSize] = {};
    int next_ = 0;
    int count_ = 0;
    bool full_ = false;
};

} // namespace mp3sdec
