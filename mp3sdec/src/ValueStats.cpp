/*
 * Gathers running statistics over a sequence of values, one per call and without storing the whole
 * sequence: range, sum and the shortest period with which the values repeat.
 */
#include "mp3sdec/ValueStats.h"

#include "mp3sdec/PeriodDetector.h"

namespace mp3sdec {

void ValueStats::Add(int32_t value) {
    if (count == 0) {
        first = minimum = maximum = value;
    } else {
        if (value != first)
            constant = 0;
        if (value < minimum)
            minimum = value;
        if (value > maximum)
            maximum = value;
    }
    // Wraps like the 32-bit sum it is; header values keep far from that.
    sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(value));
    ++count;
}

void PeriodDetector::Add(int32_t value) {
    if (value < 0)
        return;
    const int32_t k = count_;
    // Stored before the loop because for p > k the index k % p is k itself, and the value must
    // then compare equal to itself.
    if (k < kCapacity)
        values_[k] = value;
    for (int32_t p = 1; p <= kCapacity; ++p) {
        if (!ruledOut_[p - 1] && value != values_[k % p])
            ruledOut_[p - 1] = true;
    }
    if (count_ < INT32_MAX)
        ++count_;
}

int32_t PeriodDetector::Period() const {
    if (count_ == 0)
        return 0;
    // The smallest surviving period wins: 5, 7, 5 rules out 1 and gives 2.
    for (int32_t p = 1; p <= kCapacity; ++p) {
        if (!ruledOut_[p - 1])
            return p;
    }
    return 0;
}

int32_t PeriodDetector::PeriodSum() const {
    const int32_t period = Period();
    int32_t sum = 0;
    for (int32_t i = 0; i < period; ++i)
        sum += values_[i];
    return sum;
}

} // namespace mp3sdec
