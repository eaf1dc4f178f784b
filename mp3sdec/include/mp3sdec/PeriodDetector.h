#pragma once
#include <cstdint>

namespace mp3sdec {

// Finds the shortest pattern of at most kCapacity values that repeats from the
// first value on.
class PeriodDetector {
  public:
    static constexpr int kCapacity = 4;

    void Add(int32_t value);
    // Smallest period not ruled out; 0 without values or when all are ruled out.
    int32_t Period() const;
    // Sum of the first Period() values; 0 when there is no period.
    int32_t PeriodSum() const;

  private:
    int32_t values_[kCapacity] = {};
    bool ruledOut_[kCapacity] = {};
    int32_t count_ = 0;
};

} // namespace mp3sdec
