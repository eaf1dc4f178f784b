// A stand-in for the spatial encoder while its analysis and parameter coding are
// built: a plain downmix, delayed as the real one is, and per frame a surround
// frame that describes the zeroed parameter slots. It keeps the interface's
// contract (configuration, frame sizes, delay), so the encoder handle, the frame
// writer and the tools can be driven end to end. Built only while the real
// encoder is absent.
#include "SpatialAnalysis.h"
#include "SpatialEncoder.h"
#include "ZeroedSurroundFrame.h"

#include <algorithm>
#include <deque>
#include <new>
#include <vector>

namespace pylo::mp3senc {

struct SpatialEncoder::State {
    bool configured = false;
    uint32_t fill = 0; // P: the core's delay made up to whole blocks
    std::vector<uint8_t> frame;
    std::deque<float> delayLine; // downmix samples not yet given out
};

namespace {

constexpr float kDownmixGain = 0.63f;
constexpr float kSideGain = 0.7071f;
constexpr uint32_t kTransformLength = 1024;
// The largest core delay whose parameters the five slots can wait for.
constexpr uint32_t kMaxCoreDelay = 3 * kSpatialBlockLength;

bool SixToTwo(uint32_t inputChannels, uint32_t coreChannels) {
    return inputChannels == kSpatialChannels && coreChannels == kSpatialDownmixChannels;
}

} // namespace

SpatialEncoder::SpatialEncoder() = default;
SpatialEncoder::~SpatialEncoder() = default;

int SpatialEncoder::Create(std::unique_ptr<SpatialEncoder>& out) {
    out.reset(new (std::nothrow) SpatialEncoder());
    if (!out)
        return -1;
    out->state_.reset(new (std::nothrow) State());
    if (!out->state_) {
        out.reset();
        return -1;
    }
    return 0;
}

int SpatialEncoder::Close(std::unique_ptr<SpatialEncoder>& object) {
    if (!object)
        return -1;
    object.reset();
    return 0;
}

int SpatialEncoder::Configure(uint32_t sampleRate, uint32_t inputChannels, uint32_t coreChannels,
                              uint32_t delay, int mode) {
    if (mode != 0 || (sampleRate != 44100 && sampleRate != 48000) ||
        !SixToTwo(inputChannels, coreChannels) || delay > kMaxCoreDelay)
        return 0;
    const uint32_t blocks = (delay + kSpatialBlockLength - 1) / kSpatialBlockLength;
    state_->fill = blocks * kSpatialBlockLength - delay;
    // The downmix trails the input by the transform's overlap and the fill.
    const size_t trail = kTransformLength - kSpatialBlockLength + state_->fill;
    state_->delayLine.assign(trail * kSpatialDownmixChannels, 0.0f);
    state_->frame = ZeroedSurroundFrame();
    state_->configured = !state_->frame.empty();
    return state_->configured ? 1 : 0;
}

int SpatialEncoder::EncodeFrame(const float* input, size_t inputCount, uint32_t sampleRate,
                                uint32_t inputChannels, uint32_t coreChannels, int mode,
                                uint32_t delay, uint8_t* frame, size_t frameCapacity,
                                size_t* frameLength, float* downmix, size_t* downmixCount) {
    if (!input || !frame || !frameLength || !downmix || !downmixCount)
        return 0;
    if (!state_->configured && !Configure(sampleRate, inputChannels, coreChannels, delay, mode))
        return 0;
    if (!SixToTwo(inputChannels, coreChannels) || inputCount % kSpatialChannels != 0 ||
        state_->frame.size() > frameCapacity)
        return 0;
    const size_t samples = inputCount / kSpatialChannels;
    for (size_t i = 0; i < samples; ++i) {
        const float* x = input + i * kSpatialChannels;
        state_->delayLine.push_back(kDownmixGain * (x[0] + kSideGain * (x[2] + x[4])));
        state_->delayLine.push_back(kDownmixGain * (x[1] + kSideGain * (x[2] + x[5])));
    }
    std::copy_n(state_->delayLine.begin(), samples * kSpatialDownmixChannels, downmix);
    state_->delayLine.erase(state_->delayLine.begin(),
                            state_->delayLine.begin() + samples * kSpatialDownmixChannels);
    *downmixCount = samples * kSpatialDownmixChannels;
    std::copy(state_->frame.begin(), state_->frame.end(), frame);
    *frameLength = state_->frame.size();
    return 1;
}

// The transform length and the fill; the reader's upmix adds one block of it.
uint32_t SpatialEncoder::Delay() const {
    return state_->configured ? kTransformLength + state_->fill : 0;
}

} // namespace pylo::mp3senc
