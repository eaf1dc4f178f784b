/*
 * Turns each frame of interleaved 5.1 samples into one surround frame plus the stereo downmix for
 * the core. Configure builds the analysis and the side-information coder as a pair, sized by the
 * same band count and delay. EncodeFrame then sends each block through the analysis, which writes
 * the downmix and the parameters, and on to the coder, which writes the frame once the blocks are
 * in. Both stages live in one State that Configure replaces as a whole.
 */
#include "SpatialEncoder.h"

#include "SideInfoCoder.h"
#include "SpatialAnalysis.h"

#include <exception>
#include <new>

namespace pylo::mp3senc {
namespace {

constexpr unsigned kBlocksPerFrame = kSetsPerFrame;
constexpr unsigned kFrameSamples = kBlocksPerFrame * kSpatialBlockLength;
// The surround mode word of six input channels coded as a stereo downmix.
constexpr int kSixToTwo = 6;

} // namespace

struct SpatialEncoder::State {
    bool configured = false;
    int surroundMode = 0;
    uint32_t sampleRate = 0;
    uint32_t inputChannels = 0;
    uint32_t coreChannels = 0;
    std::unique_ptr<SpatialAnalysis> analysis;
    std::unique_ptr<SideInfoCoder> coder;
    // Scratch between the two stages: AnalyseBlock fills it and QuantiseBlock reads it before the
    // next block reuses it.
    SpatialBlockParameters parameters;
};

// state_ is non-null from here on, so the other methods test `configured`, not the pointer.
SpatialEncoder::SpatialEncoder() : state_(std::make_unique<State>()) {}

SpatialEncoder::~SpatialEncoder() = default;

int SpatialEncoder::Create(std::unique_ptr<SpatialEncoder>& out) {
    try {
        out.reset(new SpatialEncoder());
        return 0;
    } catch (const std::bad_alloc&) {
        // When the allocation throws, the reset above has not run, so an encoder the caller passed
        // in is still held and is freed here.
        out.reset();
        return -1;
    }
}

int SpatialEncoder::Close(std::unique_ptr<SpatialEncoder>& object) {
    if (!object)
        return -1;
    object.reset();
    return 0;
}

int SpatialEncoder::Configure(uint32_t sampleRate, uint32_t inputChannels, uint32_t coreChannels,
                              uint32_t delay, int mode) {
    // Only mode 0 (576-sample blocks, two sets per frame) is built; a core
    // delay above three blocks would overrun the parameter slots.
    if (mode != 0 || delay > kMaxSpatialCoreDelay)
        return 0;
    try {
        // Built aside and swapped in last, so a failed call leaves an earlier configuration
        // working.
        auto state = std::make_unique<State>();
        // Another channel layout can still be configured, but EncodeFrame then refuses it.
        state->surroundMode =
            inputChannels == kSpatialChannels && coreChannels == kSpatialDownmixChannels ? kSixToTwo
                                                                                         : 0;
        state->analysis = SpatialAnalysis::Create(sampleRate, delay);
        if (!state->analysis)
            return 0;
        // The coder must hold parameters back until the core's audio arrives: a core delay of
        // 1,000 samples gives ceil(1000 / 576) = 2 blocks.
        state->coder = SideInfoCoder::Create(sampleRate, state->analysis->ParameterBands(),
                                             state->analysis->DelayBlocks());
        if (!state->coder)
            return 0;
        state->sampleRate = sampleRate;
        state->inputChannels = inputChannels;
        state->coreChannels = coreChannels;
        state->configured = true;
        state_ = std::move(state);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int SpatialEncoder::EncodeFrame(const float* input, size_t inputCount, uint32_t sampleRate,
                                uint32_t inputChannels, uint32_t coreChannels, int mode,
                                uint32_t delay, uint8_t* frame, size_t frameCapacity,
                                size_t* frameLength, float* downmix, size_t* downmixCount) {
    // Once configured, `mode` and `delay` are no longer looked at, while the rate and channel
    // counts must match.
    if (!state_->configured && !Configure(sampleRate, inputChannels, coreChannels, delay, mode))
        return 0;
    // Bound only after Configure, which replaces the object behind state_.
    State& s = *state_;
    if (s.surroundMode != kSixToTwo)
        return 0;
    // One whole frame in the layout the encoder was configured for.
    if (!input || !frame || !frameLength || !downmix || !downmixCount ||
        sampleRate != s.sampleRate || inputChannels != s.inputChannels ||
        coreChannels != s.coreChannels || inputCount != size_t{inputChannels} * kFrameSamples)
        return 0;
    try {
        for (unsigned b = 0; b < kBlocksPerFrame; ++b) {
            // Offsets count interleaved values: block 1 starts at input value 3,456 and downmix
            // value 1,152.
            const float* block = input + size_t{b} * kSpatialChannels * kSpatialBlockLength;
            float* out = downmix + size_t{b} * kSpatialDownmixChannels * kSpatialBlockLength;
            if (!s.analysis->AnalyseBlock(block, out, s.parameters) ||
                !s.coder->QuantiseBlock(b, s.parameters))
                return 0;
        }
        // Length and count are stored only after this succeeds; on failure `downmix` may already
        // have been written.
        const size_t length = s.coder->WriteFrame(frame, frameCapacity);
        if (length == 0)
            return 0;
        *frameLength = length;
        *downmixCount = size_t{kFrameSamples} * kSpatialDownmixChannels;
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

uint32_t SpatialEncoder::Delay() const {
    return state_->configured ? state_->analysis->Delay() : 0;
}

} // namespace pylo::mp3senc
