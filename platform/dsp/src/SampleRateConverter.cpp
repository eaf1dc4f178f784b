/*
 * Converts interleaved float audio between two sample rates with libsoxr, appending the result to
 * the caller's vector. Create returns null for unusable settings, and at equal rates it makes a
 * converter without a soxr handle, which copies its input. Process and Flush share one loop, Run;
 * Flush signals the end of input and so comes after the last Process.
 */
#include "pylo/dsp/SampleRateConverter.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace pylo::dsp {
namespace {

// libsoxr takes its filter as a precision in bits (about 6.02 dB each) and the band
// edges as fractions of the lower rate's Nyquist frequency. It accepts no less
// than 15 bits, so a stop band asked below 90 dB gets 90 dB.
soxr_quality_spec_t QualityFor(const ResamplerParams* params, uint32_t inputRate,
                               uint32_t outputRate) {
    soxr_quality_spec_t q = soxr_quality_spec(SOXR_16_BITQ, SOXR_LINEAR_PHASE);
    if (!params || !(params->cutoffHz > 0))
        return q;
    constexpr double kDbPerBit = 6.0206;
    q.precision = std::clamp(params->stopBandDb / kDbPerBit, 15.0, 33.0);
    const double nyquist = std::min(inputRate, outputRate) / 2.0;
    // For 48000 to 44100 with a cutoff of 20000 and a transition of 4000, 24000/22050 is capped to
    // 1 and the pass band ends at 0.907. Keeping the pass edge within 99% of the stop edge leaves
    // the filter a transition band even when the cutoff reaches Nyquist.
    const double stop = std::min(1.0, (params->cutoffHz + params->transitionHz) / nyquist);
    const double pass = std::min(params->cutoffHz / nyquist, stop * 0.99);
    q.passband_end = pass;
    q.stopband_begin = stop;
    return q;
}

} // namespace

std::unique_ptr<SampleRateConverter>
SampleRateConverter::Create(const ResamplerParams* params, uint32_t inputRate, uint32_t outputRate,
                            unsigned channels, size_t outputBlockSamples) {
    if (inputRate == 0 || outputRate == 0 || channels == 0)
        return nullptr;
    std::unique_ptr<SampleRateConverter> c(new SampleRateConverter());
    c->channels_ = channels;
    c->ratio_ = static_cast<double>(outputRate) / inputRate;
    const double framesPerBlock = static_cast<double>(outputBlockSamples / channels);
    // Input samples, over all channels, that match one output block, rounded to whole frames: 960
    // stereo samples at 48000 are 480 frames, so 441 frames or 882 samples at 44100. A block too
    // short for one input frame makes Create fail.
    c->blockLength_ = channels * static_cast<size_t>(framesPerBlock * inputRate / outputRate + 0.5);
    if (c->blockLength_ == 0)
        return nullptr;
    if (inputRate == outputRate)
        return c;
    const soxr_quality_spec_t q = QualityFor(params, inputRate, outputRate);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_runtime_spec_t rt = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    c->soxr_ = soxr_create(inputRate, outputRate, channels, &error, &io, &q, &rt);
    if (error || !c->soxr_)
        return nullptr;
    return c;
}

SampleRateConverter::~SampleRateConverter() {
    if (soxr_)
        soxr_delete(soxr_);
}

bool SampleRateConverter::Process(const float* in, size_t frames, std::vector<float>& out) {
    if (!soxr_) {
        out.insert(out.end(), in, in + frames * channels_);
        return true;
    }
    return Run(in, frames, out);
}

bool SampleRateConverter::Flush(std::vector<float>& out) {
    return soxr_ ? Run(nullptr, 0, out) : true;
}

// soxr_process with no input flushes; it is called until it gives no more output.
bool SampleRateConverter::Run(const float* in, size_t frames, std::vector<float>& out) {
    // Room in frames for the expected output plus a margin for what the resampler held back: 100
    // frames at ratio 2 get 456. A flush gets 256 per pass.
    const size_t room = static_cast<size_t>(std::ceil(frames * ratio_)) + 256;
    size_t taken = 0;
    for (;;) {
        const size_t start = out.size();
        out.resize(start + room * channels_);
        size_t used = 0, made = 0;
        const float* from = in ? in + taken * channels_ : nullptr;
        soxr_error_t error =
            soxr_process(soxr_, from, in ? frames - taken : 0, &used, &out[start], room, &made);
        // Trims the unused room before the error check, so out never keeps filler samples, even on
        // failure.
        out.resize(start + made * channels_);
        if (error)
            return false;
        taken += used;
        const bool inputLeft = in && taken < frames;
        // A completely filled room may mean more output is waiting, so only a short pass ends the
        // loop.
        if (!inputLeft && made < room)
            return true;
        // Input remains but nothing moved; another pass could repeat forever, so this reports
        // failure.
        if (used == 0 && made == 0)
            return !inputLeft;
    }
}

} // namespace pylo::dsp
