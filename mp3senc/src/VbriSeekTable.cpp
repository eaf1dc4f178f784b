/*
 * Thins a growing list of positions into a bounded table: Add stores one value per step_ calls,
 * Compact halves the density when the slots fill, and Count and Entry present the mixed spacing as
 * a uniform one.
 */
#include "VbriSeekTable.h"

#include <cmath>

namespace pylo::mp3senc {

void VbriSeekTable::Reset() {
    frameCounter_ = 0;
    count_ = 0;
    step_ = 1;
    slots_.fill(0);
    lastValue_ = 0;
}

void VbriSeekTable::Add(uint32_t value) {
    lastValue_ = value;
    if (frameCounter_ % step_ == 0) {
        slots_[count_++] = value;
        if (count_ == 200)
            step_ *= 2;
        else if (count_ == 300)
            Compact();
    }
    ++frameCounter_;
}

// Only slots 0 to 199 are thinned, as they lie half as far apart as the rest: frames 0, 2 ... 198
// join 200, 202 ... 398, and the next is stored at 400 with step 4.
void VbriSeekTable::Compact() {
    for (uint32_t i = 0; i < 100; ++i)
        slots_[i] = slots_[2 * i];
    for (uint32_t i = 100; i < 200; ++i)
        slots_[i] = slots_[i + 100];
    count_ = 200;
    step_ *= 2;
}

uint32_t VbriSeekTable::Count() const {
    return count_ <= 200 ? count_ : count_ - 100;
}

uint32_t VbriSeekTable::Entry(uint32_t i) const {
    if (i >= Count())
        return 0;
    if (count_ <= 200)
        return slots_[i];
    return i < 100 ? slots_[2 * i] : slots_[i + 100];
}

void VbriSeekTable::Finish() {
    if (count_ == 0)
        return;
    const double t = static_cast<double>(frameCounter_ % step_) / step_;
    const double v = (1.0 - t) * slots_[count_ - 1] + t * lastValue_;
    // Add compacts at 300, so count_ is at most 299 here and the index fits; Count leaves this
    // entry out.
    slots_[count_] = static_cast<uint32_t>(std::floor(v));
}

} // namespace pylo::mp3senc
