#pragma once
#include <cstddef>
#include <vector>

namespace pylo::dsp {

// A fixed-capacity first-in first-out queue of float samples, used as a delay
// line: whatever is held comes out before what is appended next. Every
// operation that would go past the capacity or the held count is refused
// (returns false) and changes nothing.
class FloatFifo {
  public:
    explicit FloatFifo(size_t capacity) : buffer_(capacity, 0.0f) {}

    size_t Capacity() const { return buffer_.size(); }
    size_t Held() const { return held_; }
    size_t Free() const { return buffer_.size() - held_; }

    bool Append(const float* samples, size_t count) { return Put(samples, count); }
    bool AppendZeros(size_t count) { return Put(nullptr, count); }
    // Takes the `count` oldest samples into `out`.
    bool Take(float* out, size_t count);
    // Moves the read position forward by `count`, dropping held samples: the
    // delay gets shorter. Refused when `count` exceeds the held count.
    bool Advance(size_t count);
    // Moves the read position back by `count`, handing out again what the
    // storage holds there: the delay gets longer. Refused unless `count` is
    // below the free space.
    bool Rewind(size_t count);
    // Sets every stored sample to 0 without moving the positions.
    void Clear();

  private:
    bool Put(const float* samples, size_t count);
    size_t Wrap(size_t position) const { return position % buffer_.size(); }

    std::vector<float> buffer_;
    size_t read_ = 0;
    size_t held_ = 0;
};

} // namespace pylo::dsp
