#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace pylo::mp3senc {

// Input order of 5.1: left, right, centre, low-frequency, left surround, right surround.
constexpr unsigned kSpatialChannels = 6;
// Every channel but the left one, whose level the others are measured against.
constexpr unsigned kSpatialLevelChannels = 5;
constexpr unsigned kSpatialLfeChannel = 3;
constexpr unsigned kSpatialDownmixChannels = 2;
// New samples per channel per analysed block; two blocks make one MP3 frame.
constexpr unsigned kSpatialBlockLength = 576;
// Room for parameter bands; a partition that needs this many fails.
constexpr unsigned kMaxParameterBands = 100;
// Parameters wait ceil(core delay / block length) blocks for the core's audio;
// the parameter slots of a frame allow at most this many.
constexpr unsigned kMaxSpatialDelayBlocks = 3;
constexpr uint32_t kMaxSpatialCoreDelay = kMaxSpatialDelayBlocks * kSpatialBlockLength;

// The measurements of one analysed block, as the parameter quantiser takes them.
struct SpatialBlockParameters {
    unsigned bandCount = 0;
    // Level of level channel p (right, centre, low-frequency, left surround,
    // right surround) against the left channel per parameter band, in dB
    // within -24..+24.
    std::array<std::array<float, kMaxParameterBands>, kSpatialLevelChannels> levelDiff{};
    // Combined front/back coherence per parameter band, 0..1.
    std::array<float, kMaxParameterBands> coherence{};
    // The channel-enable flags of the block before, which this block's side
    // information carries.
    std::array<uint8_t, kSpatialChannels> enableFlags{};
};

// Per 576-sample block of 5.1 input: the windowed transforms, the parameters
// per band and the stereo downmix with energy-preserving band gains.
class SpatialAnalysis {
  public:
    // Set up for the output rate and the Layer III core's delay in samples;
    // null when the set-up fails, also for a core delay above
    // kMaxSpatialCoreDelay.
    static std::unique_ptr<SpatialAnalysis> Create(uint32_t sampleRate, uint32_t coreDelay);
    ~SpatialAnalysis();
    SpatialAnalysis(const SpatialAnalysis&) = delete;
    SpatialAnalysis& operator=(const SpatialAnalysis&) = delete;

    unsigned ParameterBands() const;
    // End bin (exclusive) of a parameter band of the 513-bin spectrum.
    int ParameterBandEnd(unsigned band) const;
    unsigned GainBands() const;
    // The fill P that aligns the core's delay to whole blocks.
    uint32_t AlignmentFill() const;
    // Blocks the parameters wait for the core's audio: ceil(core delay / 576).
    unsigned DelayBlocks() const;
    // Samples of delay the spatial path adds: transform length plus P. The
    // downmix itself trails the input by Delay() - 576 samples; the 576 are
    // the decoder's upmix latency.
    uint32_t Delay() const;
    // The smoothed gain of a downmix channel's gain band after the last block.
    float DownmixGain(unsigned downmixChannel, unsigned gainBand) const;

    // input: 6 x 576 interleaved samples on the 16-bit scale; downmix: 2 x 576
    // interleaved samples out. False when the block fails (nothing changed).
    bool AnalyseBlock(const float* input, float* downmix, SpatialBlockParameters& parameters);

  private:
    struct State;
    explicit SpatialAnalysis(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace pylo::mp3senc
