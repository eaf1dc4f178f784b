/*
 * Queues floats in a ring of fixed storage, tracked by a read position and a count of held
 * samples; the write position is derived from the two. Calls that cannot be met in full return
 * false and change nothing.
 */
#include "pylo/dsp/FloatFifo.h"

#include <algorithm>

namespace pylo::dsp {

bool FloatFifo::Put(const float* samples, size_t count) {
    if (count > Free())
        return false;
    // At most two runs: up to the end of the storage, then from its start.
    const size_t write = Wrap(read_ + held_);
    const size_t first = std::min(count, buffer_.size() - write);
    // Null samples append zeros, through the same two runs.
    if (samples) {
        std::copy(samples, samples + first, buffer_.begin() + static_cast<long>(write));
        std::copy(samples + first, samples + count, buffer_.begin());
    } else {
        std::fill_n(buffer_.begin() + static_cast<long>(write), first, 0.0f);
        std::fill_n(buffer_.begin(), count - first, 0.0f);
    }
    held_ += count;
    return true;
}

bool FloatFifo::Take(float* out, size_t count) {
    if (count > held_)
        return false;
    const size_t first = std::min(count, buffer_.size() - read_);
    std::copy_n(buffer_.begin() + static_cast<long>(read_), first, out);
    std::copy_n(buffer_.begin(), count - first, out + first);
    read_ = Wrap(read_ + count);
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

// Moves the read position back, so the next samples out are whatever those slots still hold, such
// as ones already taken.
bool FloatFifo::Rewind(size_t count) {
    if (buffer_.empty() || count >= Free())
        return false;
    // The storage size is added first so the unsigned difference cannot go below zero: size 8,
    // read 1, count 3 gives 6.
    read_ = Wrap(read_ + buffer_.size() - count);
    held_ += count;
    return true;
}

void FloatFifo::Clear() {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
}

} // namespace pylo::dsp
