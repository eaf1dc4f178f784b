#pragma once
#include "ErbPartitionLayout.h"
#include "SpatialParameterParser.h"

#include "pylo/dsp/FloatFifo.h"
#include "pylo/dsp/RealFft.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace mp3sdec {

constexpr int kGranule = 576;
constexpr int kOutputChannels = 6; // left, right, centre, low-frequency, left/right surround
constexpr int kDownmixChannels = 2;
constexpr int kTransformSize = 1024;
constexpr int kBins = kTransformSize / 2 + 1;
constexpr int kHistory = kGranule + 576;
constexpr uint32_t kDefaultSurroundDelayMs = 27;

// Level tables of the synthesis: 1 dB steps from -24 dB to +24 dB plus a
// muting 0.0 entry, and the level index (0..16, 17 mutes) to its dB offset.
struct LevelTables {
    std::array<float, 50> levels;
    std::array<int32_t, 18> indexToDb;
};
const LevelTables& UpmixLevelTables();

// The 1,024-point analysis and synthesis window: 448-point sine rise, 128
// points flat, 448-point sine fall.
std::vector<float> BuildUpmixWindow();

// Short-time Fourier synthesis of six channels from a stereo granule and the
// spatial parameters of that granule (transform 1,024, hop 576): every output
// channel is the left, the right or the sum spectrum, normalised in power per
// partition and weighted by the transmitted levels; surround channels are
// delayed afterwards. Output lags the input by 576 samples (plus the surround
// delay on channels 4 and 5).
class UpmixSynthesis {
  public:
    // Null when the partition layout fails for the rate.
    static std::unique_ptr<UpmixSynthesis> Create(int sampleRate);

    // Inputs of the next granule.
    GranuleLevels& Levels() { return levels_; }
    int Partitions() const { return layout_.count; }
    void SetEnableTarget(int channel, float target) {
        enableTarget_[static_cast<size_t>(channel)] = target;
    }

    // 576 interleaved stereo frames in, 576 interleaved six-channel frames out.
    void UpmixGranule(const float* stereo, float* out, float downmixGain);

    // Delays of the surround channels in ms (limited to 30 ms); every call
    // silences what the delay lines hold.
    void ApplySurroundDelays(uint32_t leftMs, uint32_t rightMs);
    uint32_t SurroundDelay(int which) const { return delay_[static_cast<size_t>(which)]; }
    uint32_t MaxSurroundDelay() const { return maxDelay_; }

    // Measurements of the last granule: stationarity per partition and the
    // smoothed level (dB) of a channel in a partition.
    float Stationarity(int partition) const {
        return stationarity_[static_cast<size_t>(partition)];
    }
    float LevelMemory(int channel, int partition) const {
        return levelMemory_[static_cast<size_t>(channel)][static_cast<size_t>(partition)];
    }

    float StationarityCoefficient() const { return stationarityCoeff_; }
    float LevelSmoothingCoefficient() const { return levelCoeff_; }
    double EnableDecay() const { return enableDecay_; }

  private:
    explicit UpmixSynthesis(int sampleRate);
    struct Spectrum {
        std::vector<float> re = std::vector<float>(kBins, 0.0f);
        std::vector<float> im = std::vector<float>(kBins, 0.0f);
    };
    void ForwardTransforms();
    void MixSources();
    void ComputeGains(float downmixGain);
    void InverseTransformsAdd();
    void DelaySurrounds();

    int rate_;
    float stationarityCoeff_;
    float levelCoeff_;
    double enableDecay_;
    ErbPartitionLayout layout_;
    std::vector<float> window_;
    pylo::dsp::RealFft fft_{kTransformSize};

    std::array<std::vector<float>, kDownmixChannels> history_;
    std::array<std::vector<float>, kOutputChannels> accumulator_;
    std::array<Spectrum, kOutputChannels> spectrum_;
    std::array<std::array<float, kMaxBands>, kOutputChannels> sourcePower_{};
    std::array<std::array<float, kMaxBands>, kOutputChannels> levelGain_{};
    std::array<std::array<float, kMaxBands>, kOutputChannels> normalisation_{};
    std::array<std::array<float, kMaxBands>, kOutputChannels> levelMemory_{};
    std::array<float, kOutputChannels> enableTarget_{};
    std::array<float, kOutputChannels> enableValue_{};
    std::array<float, kMaxBands> energy_{};
    std::array<float, kMaxBands> stationarity_{};
    GranuleLevels levels_{};

    Spectrum previousSum_;
    StationarityState stationarityState_{kBins};
    std::vector<float> work_ = std::vector<float>(kTransformSize + 2, 0.0f);
    Spectrum spread_;

    uint32_t maxDelay_;
    std::array<uint32_t, 2> delay_{};
    std::array<pylo::dsp::FloatFifo, 2> surroundDelay_;
};

} // namespace mp3sdec
