#pragma once
#include "ErbPartitionLayout.h"

#include <array>
#include <cstdint>

namespace mp3s {
class BitSource;
}

namespace mp3sdec {

constexpr int kCodedChannels = 5;     // right, centre, low-frequency, left surround, right surround
constexpr int kLowFrequencyCoded = 2; // the coded channel with one band
constexpr int kSetsPerFrame = 2;      // one parameter set per granule
constexpr int kMaxBands = kPartitionRoom;
constexpr int8_t kMutedLevel = 17;

// Level indices of one granule for the synthesis: per coded channel one
// index per partition (0..16, 17 mutes).
using GranuleLevels = std::array<std::array<int8_t, kMaxBands>, kCodedChannels>;

// Reads the base parameter block of the side information into level indices
// per parameter set, coded channel and band, and keeps the previous frame's
// set-1 coarse levels as the reference for time differences.
class SpatialParameterParser {
  public:
    enum Result { kOk = 0, kFailed = 7 };

    // Records the counts (bands 1..kMaxBands) and starts the references at
    // the coarse centre; false when the band count does not fit.
    bool Setup(int bands);

    // One frame's block; kFailed when the data ends or a level leaves 0..16.
    int Parse(mp3s::BitSource& in);

    // Set g's indices in the form the synthesis reads (the low-frequency
    // channel sounds only in band 0).
    void LoadGranuleLevels(int granule, GranuleLevels& levels) const;
    // Set g's six channel-enable flags.
    const std::array<int, 6>& EnableFlags(int granule) const {
        return enable_[static_cast<size_t>(granule)];
    }
    int Value(int set, int coded, int band) const {
        return values_[static_cast<size_t>(set)][static_cast<size_t>(coded)]
                      [static_cast<size_t>(band)];
    }
    int Reference(int coded, int band) const {
        return reference_[static_cast<size_t>(coded)][static_cast<size_t>(band)];
    }

  private:
    using Bands = std::array<int, kMaxBands>;
    int BandCount(int coded) const { return coded == kLowFrequencyCoded ? 1 : bands_; }
    bool ReadChannel(mp3s::BitSource& in, int coded, bool direct, int f0, int f1);
    void Rebuild(int coded, int f1);
    bool ReadLsbs(mp3s::BitSource& in, int set);

    int bands_ = 0;
    std::array<std::array<Bands, kCodedChannels>, kSetsPerFrame> values_{};
    std::array<std::array<Bands, kCodedChannels>, kSetsPerFrame> diffs_{};
    std::array<std::array<int, kCodedChannels>, kSetsPerFrame> modes_{};
    std::array<Bands, kCodedChannels> reference_{};
    std::array<std::array<int, 6>, kSetsPerFrame> enable_{};
};

} // namespace mp3sdec
