#pragma once
#include <array>
#include <cstdint>

namespace pylo::mp3senc {

// Byte positions of every `step`-th frame of a VBR stream in at most 300 slots;
// the step doubles as the stream grows so that the entries, as seen from outside,
// always share one spacing.
class VbriSeekTable {
  public:
    static constexpr uint32_t kSlots = 301; // 300 entries and the interpolated last one

    VbriSeekTable() { Reset(); }

    void Reset();
    void Add(uint32_t value);
    uint32_t Count() const;
    uint32_t Entry(uint32_t i) const;
    // Writes the entry after the last one, between it and the last value added.
    void Finish();

    uint32_t Step() const { return step_; }
    uint32_t Slot(uint32_t i) const { return i < kSlots ? slots_[i] : 0; }

  private:
    void Compact();

    uint32_t frameCounter_ = 0;
    uint32_t count_ = 0;
    uint32_t step_ = 1;
    std::array<uint32_t, kSlots> slots_{};
    uint32_t lastValue_ = 0;
};

} // namespace pylo::mp3senc
