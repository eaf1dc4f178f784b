#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace pylo::mp3senc {

// The encoder side of surround MP3: per MP3 frame of 5.1 input it analyses
// both blocks, codes their parameters into one surround frame and hands back
// the stereo downmix for the Layer III core.
class SpatialEncoder {
  public:
    // 0 with a new, unconfigured encoder in `out`; -1 when memory runs out
    // (out stays null).
    static int Create(std::unique_ptr<SpatialEncoder>& out);
    // 0 and the encoder freed; -1 when there is none.
    static int Close(std::unique_ptr<SpatialEncoder>& object);

    ~SpatialEncoder();
    SpatialEncoder(const SpatialEncoder&) = delete;
    SpatialEncoder& operator=(const SpatialEncoder&) = delete;

    // Output rate, input channels, core channels, the Layer III core's delay
    // in samples and the configuration mode (0). 1 ok; 0 failure.
    int Configure(uint32_t sampleRate, uint32_t inputChannels, uint32_t coreChannels,
                  uint32_t delay, int mode);

    // One MP3 frame: `inputCount` interleaved samples (6 x 1,152) in; the
    // surround frame, head included, into `frame` (room for `frameCapacity`
    // bytes) with its length in `*frameLength`, and the interleaved downmix
    // into `downmix` with its sample count in `*downmixCount`. Configures on
    // first use when Configure has not run. 1 ok; 0 failure.
    int EncodeFrame(const float* input, size_t inputCount, uint32_t sampleRate,
                    uint32_t inputChannels, uint32_t coreChannels, int mode, uint32_t delay,
                    uint8_t* frame, size_t frameCapacity, size_t* frameLength, float* downmix,
                    size_t* downmixCount);

    // Samples of delay the spatial path adds once configured; 0 before.
    uint32_t Delay() const;

  private:
    struct State;
    SpatialEncoder();
    std::unique_ptr<State> state_;
};

} // namespace pylo::mp3senc
