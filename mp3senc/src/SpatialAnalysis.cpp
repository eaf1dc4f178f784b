/*
 * Measures six interleaved channels block by block and mixes them down to two. Each call takes 576
 * new samples per channel, transforms the newest 1024 through a window, derives level differences
 * and coherence per parameter band, then builds each downmix channel in the frequency domain,
 * corrects its power per gain band and overlap-adds it back to time. The downmix overwrites two of
 * the spectra, so the measurements have to come first. History, smoothed spectra, gains, enable
 * flags and output tails carry over between calls, so the blocks of one stream must arrive in
 * order.
 */
#include "SpatialAnalysis.h"

#include "mp3ssyntax/LevelCoding.h"
#include "pylo/dsp/ErbPartitionLayout.h"
#include "pylo/dsp/FlatTopWindow.h"
#include "pylo/dsp/RealFft.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace pylo::mp3senc {
namespace {

constexpr size_t kTransformSize = 1024;
constexpr size_t kHop = kSpatialBlockLength;
constexpr size_t kBins = kTransformSize / 2 + 1;
// Input samples a frame keeps from before its new block.
constexpr size_t kOverlap = kTransformSize - kHop;

constexpr float kParameterBandErb = 2.0f;
constexpr float kParameterBandStartHz = 200.0f;
constexpr float kGainBandErb = 0.5f;
constexpr float kGainBandStartHz = 1.0f;
constexpr int kGainBandMinWidth = 5;

using mp3s::kLevelRangeDb;
// Added to powers or used as their lower bound so that ratios and logarithms stay defined on
// silence.
constexpr float kPowerGuard = 1e-20f;
constexpr float kSpectrumFlush = 1e-29f;
// A channel more than 40 dB under the loudest one in a band is weak there.
constexpr float kWeakRatio = 1e-4f;
// Samples above this magnitude (16-bit scale) in a frame enable a channel.
constexpr float kEnableThreshold = 16.0f;
// +6 dB: what a cancelling downmix gets back at the most.
constexpr float kGainCap = 1.9952623f;

constexpr float kSmoothingSeconds = 0.050f;
constexpr float kGainSmoothingSeconds = 0.080f;

// The two channels whose coherence is measured: left with left surround,
// right with right surround.
struct CoherencePair {
    unsigned a;
    unsigned b;
};
constexpr CoherencePair kPairs[2] = {{0, 4}, {1, 5}};

// One downmix channel: the input channels it mixes and their weights.
struct DownmixRow {
    unsigned channels[4];
    float weights[4];
};
// The mix is built in place in the spectrum of a row's first channel. Channels 0 and 1 each occur
// in one row only, so building the first downmix leaves the second one's inputs untouched; a
// changed table must keep that property.
constexpr DownmixRow kDownmixRows[kSpatialDownmixChannels] = {
    {{0, 2, 3, 4}, {0.63f, 0.44f, 0.44f, 0.63f}},
    {{1, 2, 3, 5}, {0.63f, 0.44f, 0.44f, 0.63f}},
};

struct Spectrum {
    std::vector<float> re = std::vector<float>(kBins, 0.0f);
    std::vector<float> im = std::vector<float>(kBins, 0.0f);
};

// Recursively smoothed auto- and cross-spectra of one pair, per bin.
struct CrossSpectrum {
    std::vector<float> aa = std::vector<float>(kBins, 0.0f);
    std::vector<float> bb = std::vector<float>(kBins, 0.0f);
    std::vector<float> abRe = std::vector<float>(kBins, 0.0f);
    std::vector<float> abIm = std::vector<float>(kBins, 0.0f);
};

// Input beyond any real signal (non-finite, or far past full scale) would
// poison the recursive estimates for good: it is taken as silence or clipped.
constexpr float kInputLimit = 1.0e6f;
float SafeSample(float v) {
    return std::isfinite(v) ? std::clamp(v, -kInputLimit, kInputLimit) : 0.0f;
}

// Smoothed spectra that have decayed to nothing are set to 0.
float FlushTiny(float v) {
    // Decaying values would otherwise sink into denormal floats, which many processors handle
    // slowly.
    return std::fabs(v) < kSpectrumFlush ? 0.0f : v;
}

// One block's update of a pair's smoothed spectra (coefficient a) from its
// spectra A and B, and the energy |A|^2 + |B|^2 per bin. Plain arrays of
// kBins values that do not overlap, so that the loop vectorises.
void SmoothCrossSpectrum(const float* __restrict aRe, const float* __restrict aIm,
                         const float* __restrict bRe, const float* __restrict bIm, float a,
                         float* __restrict aa, float* __restrict bb, float* __restrict abRe,
                         float* __restrict abIm, float* __restrict energy) {
    const float keep = 1.0f - a;
    for (size_t k = 0; k < kBins; ++k) {
        const float pa = aRe[k] * aRe[k] + aIm[k] * aIm[k];
        const float pb = bRe[k] * bRe[k] + bIm[k] * bIm[k];
        // Real and imaginary parts of A times the conjugate of B; the smoothed product keeps its
        // size only while the phase between the two stays steady.
        const float cr = aRe[k] * bRe[k] + aIm[k] * bIm[k];
        const float ci = aIm[k] * bRe[k] - aRe[k] * bIm[k];
        aa[k] = FlushTiny(keep * aa[k] + a * pa);
        bb[k] = FlushTiny(keep * bb[k] + a * pb);
        abRe[k] = FlushTiny(keep * abRe[k] + a * cr);
        abIm[k] = FlushTiny(keep * abIm[k] + a * ci);
        energy[k] = pa + pb;
    }
}

// Coherence per bin of the smoothed spectra: |S_AB| / sqrt(S_AA S_BB), with
// the guard making silent bins fully coherent.
void BinCoherence(const float* __restrict aa, const float* __restrict bb,
                  const float* __restrict abRe, const float* __restrict abIm,
                  float* __restrict coherence) {
    // The first loop leaves the squared coherence. The guard stands in numerator and denominator,
    // so an all-zero bin gives 1e-20 / 1e-20 = 1 instead of a division by zero.
    for (size_t k = 0; k < kBins; ++k)
        coherence[k] =
            (abRe[k] * abRe[k] + abIm[k] * abIm[k] + kPowerGuard) / (aa[k] * bb[k] + kPowerGuard);
    for (size_t k = 0; k < kBins; ++k)
        coherence[k] = std::sqrt(coherence[k]);
}

pylo::dsp::ErbPartitionSettings PartitionSettings(uint32_t rate, float step, float startHz,
                                                  int minWidth, bool smooth) {
    pylo::dsp::ErbPartitionSettings s;
    s.sampleRate = static_cast<int>(rate);
    s.size = static_cast<int>(kTransformSize);
    s.widthErb = step;
    s.startHz = startHz;
    s.minWidth = minWidth;
    s.smoothWindows = smooth;
    s.room = static_cast<int>(kMaxParameterBands);
    return s;
}

} // namespace

struct SpatialAnalysis::State {
    uint32_t rate = 0;
    uint32_t fill = 0; // P
    unsigned delayBlocks = 0;
    float smoothing = 0.0f;     // one block over 50 ms: cross-spectra
    float gainSmoothing = 0.0f; // one block over 80 ms: downmix band gains

    pylo::dsp::ErbPartitionLayout parameterBands;
    pylo::dsp::ErbPartitionLayout gainBands;
    // Applied both before the forward and after the inverse transform, so its square is what acts
    // on the overlap-added signal.
    std::vector<float> window = pylo::dsp::BuildFlatTopWindow(kTransformSize, kHop);
    pylo::dsp::RealFft fft{kTransformSize};

    // Per input channel: the kept samples and the new block, N + P samples;
    // the analysed frame is the newest N of them, from position P.
    std::vector<float> history[kSpatialChannels];
    Spectrum spectrum[kSpatialChannels];
    std::vector<float> bandPower[kSpatialChannels];
    std::vector<float> gainBandPower[kSpatialChannels];
    // All flags start at 1, so the first block, which reports the flags of the one before it,
    // reports every channel as enabled.
    uint8_t enable[kSpatialChannels] = {1, 1, 1, 1, 1, 1};
    uint8_t enablePrevious[kSpatialChannels] = {1, 1, 1, 1, 1, 1};
    float levelDiff[kSpatialLevelChannels][kMaxParameterBands] = {};
    float pairCoherence[2][kMaxParameterBands] = {};
    CrossSpectrum cross[2];

    // Per downmix channel: overlap-add buffer of N + P samples, the inverse
    // transform of a frame lands at position P.
    std::vector<float> output[kSpatialDownmixChannels];
    std::vector<float> smoothedGain[kSpatialDownmixChannels];
    std::vector<float> downmixPower;
    std::vector<float> gains;
    Spectrum scratch;
    std::vector<float> binCoherence = std::vector<float>(kBins, 0.0f);
    std::vector<float> binEnergy = std::vector<float>(kBins, 0.0f);
    std::vector<float> binPower = std::vector<float>(kBins, 0.0f);
    std::vector<float> time = std::vector<float>(kTransformSize, 0.0f);

    size_t Kept() const { return kOverlap + fill; }
    size_t BufferLength() const { return kTransformSize + fill; }

    bool Setup(uint32_t sampleRate, uint32_t coreDelay);
    void TakeBlock(const float* input);
    void ForwardTransforms();
    void MeasureLevels();
    void PairCoherence(unsigned pair);
    void CombineCoherence();
    void Downmix(unsigned d);
    void InverseTransform(unsigned d);
};

bool SpatialAnalysis::State::Setup(uint32_t sampleRate, uint32_t coreDelay) {
    if (sampleRate == 0 || coreDelay > kMaxSpatialCoreDelay)
        return false;
    rate = sampleRate;
    // Rounds up to whole blocks: a core delay of 1000 gives 1575 / 576 = 2 blocks and a fill of
    // 1152 - 1000 = 152; a delay of 0 or 1152 needs no fill.
    delayBlocks = (coreDelay + kSpatialBlockLength - 1) / kSpatialBlockLength;
    fill = delayBlocks * kSpatialBlockLength - coreDelay;
    // Share of the new block in the running average: at 48,000 Hz 576 / 2400 = 0.24 here and 576 /
    // 3840 = 0.15 for the gains.
    smoothing = static_cast<float>(kHop) / (static_cast<float>(sampleRate) * kSmoothingSeconds);
    gainSmoothing =
        static_cast<float>(kHop) / (static_cast<float>(sampleRate) * kGainSmoothingSeconds);
    // Only the parameter bands' edges are used, so they need no windows.
    if (!pylo::dsp::BuildErbPartitionLayout(
            PartitionSettings(sampleRate, kParameterBandErb, kParameterBandStartHz, 1, false),
            parameterBands) ||
        !pylo::dsp::BuildErbPartitionLayout(
            PartitionSettings(sampleRate, kGainBandErb, kGainBandStartHz, kGainBandMinWidth, true),
            gainBands))
        return false;
    const size_t bands = static_cast<size_t>(parameterBands.count);
    const size_t gainCount = static_cast<size_t>(gainBands.count);
    for (unsigned c = 0; c < kSpatialChannels; ++c) {
        history[c].assign(BufferLength(), 0.0f);
        bandPower[c].assign(bands, 0.0f);
        gainBandPower[c].assign(gainCount, 0.0f);
    }
    for (unsigned d = 0; d < kSpatialDownmixChannels; ++d) {
        output[d].assign(BufferLength(), 0.0f);
        smoothedGain[d].assign(gainCount, 1.0f);
    }
    downmixPower.assign(gainCount, 0.0f);
    gains.assign(gainCount, 1.0f);
    return true;
}

void SpatialAnalysis::State::TakeBlock(const float* input) {
    const size_t kept = Kept();
    for (unsigned c = 0; c < kSpatialChannels; ++c) {
        std::vector<float>& h = history[c];
        // The oldest 576 samples drop off the front. Source and target may overlap, which
        // std::copy allows here because the target starts before the source.
        std::copy(h.end() - static_cast<std::ptrdiff_t>(kept), h.end(), h.begin());
        for (size_t i = 0; i < kHop; ++i)
            h[kept + i] = SafeSample(input[kSpatialChannels * i + c]);
        // Saved before the flag is rebuilt; at this point it still holds the previous block's
        // final value, including what MeasureLevels added.
        enablePrevious[c] = enable[c];
        enable[c] = 0;
        // Starts at the fill so that just the 1024 samples about to be transformed are tested, not
        // the older ones in front.
        for (size_t i = fill; i < h.size(); ++i)
            if (std::fabs(h[i]) > kEnableThreshold) {
                enable[c] = 1;
                break;
            }
    }
    for (unsigned d = 0; d < kSpatialDownmixChannels; ++d) {
        std::vector<float>& o = output[d];
        // Drops the 576 samples already handed out and clears the same room at the end for the
        // next frame.
        std::copy(o.begin() + static_cast<std::ptrdiff_t>(kHop), o.end(), o.begin());
        std::fill(o.end() - static_cast<std::ptrdiff_t>(kHop), o.end(), 0.0f);
    }
}

void SpatialAnalysis::State::ForwardTransforms() {
    for (unsigned c = 0; c < kSpatialChannels; ++c) {
        const float* frame = history[c].data() + fill;
        for (size_t i = 0; i < kTransformSize; ++i)
            time[i] = frame[i] * window[i];
        fft.Forward(time.data(), spectrum[c].re.data(), spectrum[c].im.data());
    }
    // The low-frequency channel counts only in the lowest parameter band.
    Spectrum& lfe = spectrum[kSpatialLfeChannel];
    // Cut before the powers are taken, so the upper bins of this channel reach neither the band
    // powers nor the downmix and its target gains.
    const auto from = static_cast<std::ptrdiff_t>(parameterBands.End(0));
    std::fill(lfe.re.begin() + from, lfe.re.end(), 0.0f);
    std::fill(lfe.im.begin() + from, lfe.im.end(), 0.0f);
    for (unsigned c = 0; c < kSpatialChannels; ++c) {
        pylo::dsp::BinPower(static_cast<int>(kBins), spectrum[c].re.data(), spectrum[c].im.data(),
                            binPower.data());
        pylo::dsp::PartitionMean(parameterBands, binPower.data(), bandPower[c].data());
        pylo::dsp::PartitionMean(gainBands, binPower.data(), gainBandPower[c].data());
    }
}

// Raises the band powers in place to a floor, then takes their decibel ratios to channel 0.
// CombineCoherence later reads the raised powers.
void SpatialAnalysis::State::MeasureLevels() {
    const float floorRatio = std::pow(10.0f, -kLevelRangeDb / 10.0f);
    bool weak[kSpatialChannels] = {};
    for (int b = 0; b < parameterBands.count; ++b) {
        const size_t i = static_cast<size_t>(b);
        float loudest = 0.0f;
        for (unsigned c = 0; c < kSpatialChannels; ++c)
            loudest = std::max(loudest, bandPower[c][i]);
        // Nothing is measured deeper than the level range under the loudest.
        const float floor = std::max(loudest * floorRatio, kPowerGuard);
        for (unsigned c = 0; c < kSpatialChannels; ++c) {
            float& p = bandPower[c][i];
            if (c == kSpatialLfeChannel && b >= 1) {
                p = kPowerGuard;
                continue;
            }
            // Tested before the floor lifts p. At a loudest power of 1e8 the limit is 1e4, and a
            // single band below it marks the channel as weak for the whole block; a silent band
            // marks no channel.
            if (loudest != 0.0f && p < loudest * kWeakRatio)
                weak[c] = true;
            p = std::max(p, floor);
        }
    }
    // Flags are only raised here: a channel that passed the sample threshold stays enabled even if
    // weak, and one that is weak in no band is enabled however quiet it is.
    for (unsigned c = 0; c < kSpatialChannels; ++c)
        if (!weak[c])
            enable[c] = 1;
    const std::vector<float>& reference = bandPower[0];
    for (unsigned p = 0; p < kSpatialLevelChannels; ++p) {
        std::vector<float>& power = bandPower[p + 1];
        for (int b = 0; b < parameterBands.count; ++b) {
            const size_t i = static_cast<size_t>(b);
            power[i] = std::max(power[i], kPowerGuard);
            // The floor above keeps the reference at or over the guard, so the ratio is finite;
            // equal powers give 0 dB, and ten times the reference gives +10 dB before the clamp.
            const float db = 10.0f * std::log10(power[i] / reference[i]);
            levelDiff[p][i] = std::clamp(db, -kLevelRangeDb, kLevelRangeDb);
        }
    }
}

// Gets one pair's coherence per band: updates the running spectra, derives a value per bin and
// averages the bins weighted by this block's unsmoothed energy, so that loud bins decide.
void SpatialAnalysis::State::PairCoherence(unsigned pair) {
    const Spectrum& xa = spectrum[kPairs[pair].a];
    const Spectrum& xb = spectrum[kPairs[pair].b];
    CrossSpectrum& s = cross[pair];
    const float a = smoothing;
    const float keep = 1.0f - a;
    SmoothCrossSpectrum(xa.re.data(), xa.im.data(), xb.re.data(), xb.im.data(), a, s.aa.data(),
                        s.bb.data(), s.abRe.data(), s.abIm.data(), binEnergy.data());
    BinCoherence(s.aa.data(), s.bb.data(), s.abRe.data(), s.abIm.data(), binCoherence.data());
    for (int b = 0; b < parameterBands.count; ++b) {
        double weighted = 0.0;
        double energy = 0.0;
        for (int k = parameterBands.Begin(b); k < parameterBands.End(b); ++k) {
            weighted += static_cast<double>(binCoherence[static_cast<size_t>(k)]) *
                        binEnergy[static_cast<size_t>(k)];
            energy += binEnergy[static_cast<size_t>(k)];
        }
        // The recursive estimate leaves a bias of a for uncorrelated inputs.
        const double raw = (weighted + kPowerGuard) / (energy + kPowerGuard);
        // With a = 0.24, a raw 0.24 maps to 0, 0.62 to 0.38 / 0.76 = 0.5, and 1 stays 1; anything
        // below a is held at 0.
        pairCoherence[pair][b] = static_cast<float>(std::max((raw - a) / keep, 0.0));
    }
}

// Merges both pairs, weighted by power, into pairCoherence[0], the one AnalyseBlock hands out.
// Here front is the power of channels 0 and 4 and back that of 1 and 5: coherences 0.9 and 0.3 at
// powers 3 and 1 give (2.7 + 0.3) / 4 = 0.75.
void SpatialAnalysis::State::CombineCoherence() {
    for (int b = 0; b < parameterBands.count; ++b) {
        const size_t i = static_cast<size_t>(b);
        const double front =
            static_cast<double>(bandPower[kPairs[0].a][i]) + bandPower[kPairs[0].b][i];
        const double back =
            static_cast<double>(bandPower[kPairs[1].a][i]) + bandPower[kPairs[1].b][i];
        pairCoherence[0][i] =
            static_cast<float>((pairCoherence[0][i] * front + pairCoherence[1][i] * back) /
                               (front + kPowerGuard + back));
    }
}

void SpatialAnalysis::State::Downmix(unsigned d) {
    const DownmixRow& row = kDownmixRows[d];
    Spectrum& mix = spectrum[row.channels[0]];
    for (size_t k = 0; k < kBins; ++k) {
        mix.re[k] *= row.weights[0];
        mix.im[k] *= row.weights[0];
    }
    for (unsigned i = 1; i < 4; ++i) {
        const Spectrum& x = spectrum[row.channels[i]];
        const float w = row.weights[i];
        for (size_t k = 0; k < kBins; ++k) {
            mix.re[k] += w * x.re[k];
            mix.im[k] += w * x.im[k];
        }
    }
    // Band gains that give the downmix the power it would have if its inputs
    // were uncorrelated, smoothed over time.
    pylo::dsp::PartitionPower(gainBands, mix.re.data(), mix.im.data(), downmixPower.data());
    for (size_t g = 0; g < gains.size(); ++g) {
        double target = 0.0;
        for (unsigned i = 0; i < 4; ++i) {
            const double w = row.weights[i];
            // These powers date from ForwardTransforms, before the mixing changed the first
            // channel's spectrum.
            target += w * w * gainBandPower[row.channels[i]][g];
        }
        float gain;
        // Two equal in-phase inputs of power 1 at weight 0.63 mix to a power of 1.26 squared =
        // 1.5876 against a target of 0.7938, so the gain is 0.707. No mix power with a non-zero
        // target means full cancellation and takes the cap; silence takes 1.
        if (downmixPower[g] > 0.0f)
            gain = std::min(static_cast<float>(std::sqrt(target / downmixPower[g])), kGainCap);
        else
            gain = target == 0.0 ? 1.0f : kGainCap;
        // The cap applies before smoothing; at 48,000 Hz a step from 1 towards 0.5 gives 0.15 *
        // 0.5 + 0.85 * 1 = 0.925.
        gain = gainSmoothing * gain + (1.0f - gainSmoothing) * smoothedGain[d][g];
        smoothedGain[d][g] = gain;
        gains[g] = gain;
    }
    pylo::dsp::SpreadPartitionGains(gainBands, static_cast<int>(kBins), gains.data(), mix.re.data(),
                                    mix.im.data(), scratch.re.data(), scratch.im.data());
    std::copy(scratch.re.begin(), scratch.re.end(), mix.re.begin());
    std::copy(scratch.im.begin(), scratch.im.end(), mix.im.begin());
}

void SpatialAnalysis::State::InverseTransform(unsigned d) {
    const Spectrum& mix = spectrum[kDownmixRows[d].channels[0]];
    fft.Inverse(mix.re.data(), mix.im.data(), time.data());
    float* out = output[d].data() + fill;
    // The first 448 samples add to the tail of the previous frame; the other 576 land in the part
    // TakeBlock zeroed and can be plain writes.
    for (size_t i = 0; i < kOverlap; ++i)
        out[i] += time[i] * window[i];
    for (size_t i = kOverlap; i < kTransformSize; ++i)
        out[i] = time[i] * window[i];
}

std::unique_ptr<SpatialAnalysis> SpatialAnalysis::Create(uint32_t sampleRate, uint32_t coreDelay) {
    // State allocates its vectors while being built and in Setup, so both lie inside the try and a
    // shortage of memory becomes null.
    try {
        auto state = std::make_unique<State>();
        if (!state->Setup(sampleRate, coreDelay))
            return nullptr;
        return std::unique_ptr<SpatialAnalysis>(new SpatialAnalysis(std::move(state)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

SpatialAnalysis::SpatialAnalysis(std::unique_ptr<State> state) : state_(std::move(state)) {}
SpatialAnalysis::~SpatialAnalysis() = default;

unsigned SpatialAnalysis::ParameterBands() const {
    return static_cast<unsigned>(state_->parameterBands.count);
}

int SpatialAnalysis::ParameterBandEnd(unsigned band) const {
    return band < ParameterBands() ? state_->parameterBands.End(static_cast<int>(band)) : 0;
}

unsigned SpatialAnalysis::GainBands() const {
    return static_cast<unsigned>(state_->gainBands.count);
}

uint32_t SpatialAnalysis::AlignmentFill() const {
    return state_->fill;
}

unsigned SpatialAnalysis::DelayBlocks() const {
    return state_->delayBlocks;
}

uint32_t SpatialAnalysis::Delay() const {
    // For a core delay of 1000 this is 1024 + 152 = 1176; the core's 1000 on top gives 1024 plus
    // two whole blocks.
    return static_cast<uint32_t>(kTransformSize) + state_->fill;
}

float SpatialAnalysis::DownmixGain(unsigned downmixChannel, unsigned gainBand) const {
    if (downmixChannel >= kSpatialDownmixChannels || gainBand >= GainBands())
        return 0.0f;
    return state_->smoothedGain[downmixChannel][gainBand];
}

bool SpatialAnalysis::AnalyseBlock(const float* input, float* downmix,
                                   SpatialBlockParameters& parameters) {
    // Refused before any state moves, so a failed call leaves the stream where it was.
    if (!input || !downmix)
        return false;
    State& s = *state_;
    // The order matters: CombineCoherence weights with the powers MeasureLevels has floored, and
    // PairCoherence needs the spectra of channels 0 and 1 before Downmix overwrites them.
    s.TakeBlock(input);
    s.ForwardTransforms();
    s.MeasureLevels();
    s.PairCoherence(0);
    s.PairCoherence(1);
    s.CombineCoherence();
    for (unsigned d = 0; d < kSpatialDownmixChannels; ++d) {
        s.Downmix(d);
        s.InverseTransform(d);
        // The first 576 output samples are final, since the next frame starts adding at 576 + P.
        for (size_t i = 0; i < kHop; ++i)
            downmix[kSpatialDownmixChannels * i + d] = s.output[d][i];
    }
    const unsigned bands = ParameterBands();
    parameters.bandCount = bands;
    for (unsigned p = 0; p < kSpatialLevelChannels; ++p)
        std::copy(s.levelDiff[p], s.levelDiff[p] + bands, parameters.levelDiff[p].begin());
    std::copy(s.pairCoherence[0], s.pairCoherence[0] + bands, parameters.coherence.begin());
    // The flags handed out are those of the block before, one block behind the levels and
    // coherence beside them.
    std::copy(s.enablePrevious, s.enablePrevious + kSpatialChannels,
              parameters.enableFlags.begin());
    return true;
}

} // namespace pylo::mp3senc
