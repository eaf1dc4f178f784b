#pragma once
#include "mp3core/FrameHeader.h"
#include "mp3core/SideInfo.h"

#include <cstdint>

namespace pylo::mp3core {

// Rebuilds the spectrum of damaged granules from the last four good long-block
// granules of the same channel: band 0 keeps the mean magnitudes with random
// signs, bands 1..21 get uniform noise scaled to the mean band energy, and
// everything from the top long-band edge up is silent.
class SpectralConcealment {
  public:
    static constexpr unsigned kConcealedSubbands = 23; // subbands 0..22 (lines 0..413)

    SpectralConcealment() { Reset(); }
    void Reset();

    // Called once per granule and channel on the final spectrum before the
    // hybrid filterbank. A good granule (bad = false) is remembered; a bad one
    // is replaced, its side information set to the last stored granule's.
    // Returns the number of lines that may be non-zero.
    unsigned Process(bool bad, MpegVersion version, unsigned sampleRateIndex,
                     GranuleChannelInfo& info, float spectrum[576], unsigned channel,
                     unsigned nonZeroLines);

  private:
    struct Slot {
        GranuleChannelInfo info;
        float spectrum[576];
    };
    struct Channel {
        unsigned writeIndex;
        Slot slots[4];
        float mean[576];
        float bandEnergy[22];
        bool energiesValid;
    };

    void Store(Channel& c, const GranuleChannelInfo& info, const float spectrum[576]);
    void UpdateBandEnergies(Channel& c, const uint16_t* edges);
    void Conceal(Channel& c, const uint16_t* edges, GranuleChannelInfo& info, float spectrum[576]);
    double SubtractiveRandom();
    bool RandomSignBit();

    Channel channels_[2];
    // Subtractive generator state.
    int32_t table_[56];
    int next_ = 0, nextp_ = 0;
    bool initialised_ = false;
    int32_t seed_ = 42;
    uint32_t signRegister_ = 1044180;
};

} // namespace pylo::mp3core
