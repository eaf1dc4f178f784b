#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct soxr;

namespace pylo::dsp {

// Filter of a conversion: the band to keep, the width of the transition above it
// and the stop-band attenuation wanted.
struct ResamplerParams {
    float cutoffHz = 0;
    float transitionHz = 0;
    float stopBandDb = 75.0f;
};

// Interleaved float sample-rate converter over libsoxr. Its output is aligned
// with its input (the filter's own delay is taken off inside), so Delay() is 0
// and an impulse at input sample k comes out at k x output rate / input rate.
// Equal rates pass the samples through unchanged.
class SampleRateConverter {
  public:
    // Null when the converter cannot be made. `outputBlockSamples` is the block
    // of output samples (all channels) the caller wants per input block.
    static std::unique_ptr<SampleRateConverter> Create(const ResamplerParams* params,
                                                       uint32_t inputRate, uint32_t outputRate,
                                                       unsigned channels,
                                                       size_t outputBlockSamples);
    ~SampleRateConverter();
    SampleRateConverter(const SampleRateConverter&) = delete;
    SampleRateConverter& operator=(const SampleRateConverter&) = delete;

    // Input samples (all channels) that give one output block.
    size_t BlockLength() const { return blockLength_; }
    // Delay of the output in output samples per channel.
    double Delay() const { return 0.0; }
    bool PassThrough() const { return soxr_ == nullptr; }

    // Converts `frames` interleaved sample frames and appends the result to `out`.
    bool Process(const float* in, size_t frames, std::vector<float>& out);
    // Appends what the filter still holds; afterwards the converter takes no input.
    bool Flush(std::vector<float>& out);

  private:
    SampleRateConverter() = default;
    bool Run(const float* in, size_t frames, std::vector<float>& out);

    ::soxr* soxr_ = nullptr;
    unsigned channels_ = 0;
    double ratio_ = 1.0; // output rate / input rate
    size_t blockLength_ = 0;
};

} // namespace pylo::dsp
