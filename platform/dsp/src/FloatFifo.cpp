#include "pylo/dsp/FloatFifo.h"

#include <algorithm>

namespace pylo::dsp {

bool FloatFifo::Put(const float* samples, size_t count) {
    if (count > Free())
        return false;
    size_t write = Wrap(read_ + held_);
    for (size_t i = 0; i < count; ++i) {
        buffer_[write] = samples ? samples[i] : 0.0f;
        write = write + 1 == buffer_.size() ? 0 : write + 1;
    }
    held_ += count;
    return true;
}

bool FloatFifo::Take(float* out, size_t count) {
    if (count > held_)
        return false;
    for (size_t i = 0; i < count; ++i) {
        out[i] = buffer_[read_];
        read_ = read_ + 1 == buffer_.size() ? 0 : read_ + 1;
    }
    held_ -= count;
    return true;
}

bool FloatFifo::Advance(size_t count) {
    if (count > held_)
        return false;
    read_ = Wrap(read_ + count);
    held_ -= count;
    return true;
}

bool FloatFifo::Rewind(size_t count) {
    if (buffer_.empty() || count >= Free())
        return false;
    read_ = Wrap(read_ + buffer_.size() - count);
    held_ += count;
    return true;
}

void FloatFifo::Clear() {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
}

} // namespace pylo::dsp
