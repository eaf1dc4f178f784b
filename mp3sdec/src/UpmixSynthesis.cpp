/*
 * Turns each stereo granule into six channels by scaling spectra partition by partition.
 * UpmixGranule slides the input history, transforms the left and right channels, copies or sums
 * them into six source spectra, applies gains to these in place and overlap-adds the inverse
 * transforms; the surround pair then passes through delay lines. Each stage reads what the one
 * before left in shared members, so their order is fixed. Levels and enable targets for a granule
 * have to be set before UpmixGranule runs. History, overlap tails, smoothed levels and fades carry
 * over between calls, so granules must arrive in sequence.
 */
#include "UpmixSynthesis.h"

#include "mp3ssyntax/LevelCoding.h"
#include "pylo/dsp/FlatTopWindow.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace mp3sdec {
namespace {

using mp3s::kLevelRangeDb;
constexpr float kPartitionWidthErb = 2.0f;
// 2.5195262 is 1 / 0.63², so the square root of this factor, multiplied by rootN and
// gainCorrection in ComputeGains, comes to 1 / downmixGain. It has to change together with
// kReferenceGain.
constexpr float kNormalisationK = 2.5195262f / kOutputChannels;
constexpr float kNormalisationCap = 3.1622777f;
constexpr float kReferenceGain = 0.63f;
constexpr float kSmoothingThreshold = 0.8f;
constexpr float kEnableFloor = 0.001f;

uint32_t MaxDelaySamples(int rate) {
    return static_cast<uint32_t>(rate * 0.03);
}

} // namespace

const LevelTables& UpmixLevelTables() {
    static const LevelTables tables = [] {
        LevelTables t{};
        const float r = kLevelRangeDb;
        for (int i = 0; i <= 48; ++i)
            t.levels[static_cast<size_t>(i)] = std::pow(10.0f, (2.0f * i * r / 48.0f - r) / 20.0f);
        t.levels[49] = 0.0f;
        // The range cancels out, leaving (i - 8) * 3.0625 cut toward zero: index 0 gives -24,
        // index 9 gives 3 and index 16 gives 24.
        for (int i = 0; i <= 16; ++i)
            t.indexToDb[static_cast<size_t>(i)] =
                static_cast<int32_t>((i - 8) * (r / 8.0f) * 24.5f / r);
        // One step above the range: ComputeGains adds 24 and lands on levels[49], the 0.0 entry.
        t.indexToDb[17] = 25;
        return t;
    }();
    return tables;
}

std::vector<float> BuildUpmixWindow() {
    return pylo::dsp::BuildFlatTopWindow(kTransformSize, kGranule);
}

std::unique_ptr<UpmixSynthesis> UpmixSynthesis::Create(int sampleRate) {
    // Checked before construction because the constructor divides by the rate.
    if (sampleRate <= 0)
        return nullptr;
    std::unique_ptr<UpmixSynthesis> s(new (std::nothrow) UpmixSynthesis(sampleRate));
    if (!s || !BuildErbPartitionLayout(sampleRate, kTransformSize, kPartitionWidthErb, s->layout_))
        return nullptr;
    s->ApplySurroundDelays(kDefaultSurroundDelayMs, kDefaultSurroundDelayMs);
    return s;
}

UpmixSynthesis::UpmixSynthesis(int sampleRate)
    : rate_(sampleRate), stationarityCoeff_(kGranule / (sampleRate * 0.050f)),
      levelCoeff_(kGranule / (sampleRate * 0.500f)),
      enableDecay_(kGranule * 1000.0 / (sampleRate * 18.65)), window_(BuildUpmixWindow()),
      maxDelay_(MaxDelaySamples(sampleRate)),
      surroundDelay_{pylo::dsp::FloatFifo(kGranule + MaxDelaySamples(sampleRate)),
                     pylo::dsp::FloatFifo(kGranule + MaxDelaySamples(sampleRate))} {
    for (auto& h : history_)
        h.assign(kHistory, 0.0f);
    for (auto& a : accumulator_)
        a.assign(kHistory, 0.0f);
    // A tiny non-zero start gives the first stationarity measurement something other than pure
    // zeros to compare with.
    for (auto& s : previousSum_.re)
        s = 1e-10f;
    for (auto& s : previousSum_.im)
        s = 1e-10f;
    enableTarget_.fill(1.0f);
    enableValue_.fill(1.0f);
    for (size_t i = 0; i < 2; ++i) {
        // The lines start at the longest delay, and delay_ records that length;
        // ApplySurroundDelays later moves relative to it.
        surroundDelay_[i].AppendZeros(maxDelay_);
        delay_[i] = maxDelay_;
    }
}

void UpmixSynthesis::UpmixGranule(const float* stereo, float* out, float downmixGain) {
    for (int ch = 0; ch < kDownmixChannels; ++ch) {
        auto& h = history_[static_cast<size_t>(ch)];
        std::copy(h.begin() + kGranule, h.end(), h.begin());
        for (int i = 0; i < kGranule; ++i)
            h[static_cast<size_t>(kGranule + i)] = stereo[kDownmixChannels * i + ch];
    }
    for (auto& a : accumulator_)
        std::copy(a.begin() + kGranule, a.end(), a.begin());
    ForwardTransforms();
    MixSources();
    ComputeGains(downmixGain);
    InverseTransformsAdd();
    DelaySurrounds();
    for (int i = 0; i < kGranule; ++i)
        for (int ch = 0; ch < kOutputChannels; ++ch)
            out[kOutputChannels * i + ch] =
                accumulator_[static_cast<size_t>(ch)][static_cast<size_t>(i)];
}

void UpmixSynthesis::ForwardTransforms() {
    for (int ch = 0; ch < kDownmixChannels; ++ch) {
        const auto& h = history_[static_cast<size_t>(ch)];
        // The frame is the newest 1024 of 1152 history samples, so work_[0] corresponds to history
        // index 128. InverseTransformsAdd uses the same offset.
        for (int i = 0; i < kTransformSize; ++i)
            work_[static_cast<size_t>(i)] = window_[static_cast<size_t>(i)] *
                                            h[static_cast<size_t>(kHistory - kTransformSize + i)];
        Spectrum& s = spectrum_[static_cast<size_t>(ch)];
        fft_.Forward(work_.data(), s.re.data(), s.im.data());
    }
    // Stationarity of the sum spectrum against the previous granule's.
    Spectrum& sum = spread_;
    for (int k = 0; k < kBins; ++k) {
        sum.re[static_cast<size_t>(k)] =
            spectrum_[0].re[static_cast<size_t>(k)] + spectrum_[1].re[static_cast<size_t>(k)];
        sum.im[static_cast<size_t>(k)] =
            spectrum_[0].im[static_cast<size_t>(k)] + spectrum_[1].im[static_cast<size_t>(k)];
    }
    DownmixStationarity(layout_, stationarityCoeff_, previousSum_.re.data(), previousSum_.im.data(),
                        sum.re.data(), sum.im.data(), stationarityState_, stationarity_.data());
    // Keeps this granule's sum for the next comparison without copying; spread_ receives the old
    // one and is free as scratch for ComputeGains.
    std::swap(previousSum_, spread_);
}

void UpmixSynthesis::MixSources() {
    // Centre and low-frequency: left + right; surrounds: their own side.
    const Spectrum& left = spectrum_[0];
    const Spectrum& right = spectrum_[1];
    // Has to finish before ComputeGains, which overwrites the left and right spectra with their
    // weighted versions.
    for (size_t k = 0; k < static_cast<size_t>(kBins); ++k) {
        for (size_t ch : {size_t{2}, size_t{3}}) {
            spectrum_[ch].re[k] = left.re[k] + right.re[k];
            spectrum_[ch].im[k] = left.im[k] + right.im[k];
        }
        spectrum_[4].re[k] = left.re[k];
        spectrum_[4].im[k] = left.im[k];
        spectrum_[5].re[k] = right.re[k];
        spectrum_[5].im[k] = right.im[k];
    }
    for (size_t ch = 0; ch < static_cast<size_t>(kOutputChannels); ++ch)
        PartitionPower(layout_, spectrum_[ch].re.data(), spectrum_[ch].im.data(),
                       sourcePower_[ch].data());
}

void UpmixSynthesis::ComputeGains(float g) {
    const int parts = layout_.count;
    const LevelTables& tables = UpmixLevelTables();
    const float gainCorrection = g != kReferenceGain ? kReferenceGain / g : 1.0f;
    for (size_t ch = 0; ch < static_cast<size_t>(kOutputChannels); ++ch)
        for (int b = 0; b < parts; ++b) {
            const size_t i = static_cast<size_t>(b);
            // Matches each source to the combined left and right power. If left and right cancel,
            // the centre power nears zero and the cap holds n at about 3.16 (10 dB); in silence
            // the small addend avoids 0 / 0 and n becomes 0.
            float n = std::sqrt((sourcePower_[0][i] + sourcePower_[1][i]) * kNormalisationK /
                                (sourcePower_[ch][i] + 1e-10f));
            n = std::min(n, kNormalisationCap);
            normalisation_[ch][i] = g != kReferenceGain ? n * gainCorrection : n;
        }
    for (size_t ch = 0; ch < static_cast<size_t>(kOutputChannels); ++ch)
        for (int b = 0; b < parts; ++b) {
            const size_t i = static_cast<size_t>(b);
            const int index = ch == 0 ? 0 : levels_[ch - 1][i];
            float v = ch == 0
                          ? 0.0f
                          : static_cast<float>(
                                tables.indexToDb[static_cast<size_t>(std::clamp(index, 0, 17))]);
            // Only steady partitions are smoothed; others jump straight to the new level. At 48
            // kHz levelCoeff_ is 0.024, so a step from 0 to 24 dB first yields 0.576, which rounds
            // to 1 dB.
            if (stationarity_[i] > kSmoothingThreshold)
                v = (1.0f - levelCoeff_) * levelMemory_[ch][i] + levelCoeff_ * v;
            levelMemory_[ch][i] = v;
            const int k = std::clamp(static_cast<int>(std::floor(v + 0.5f)), -24, 25);
            float a = tables.levels[static_cast<size_t>(k + 24)];
            // A smoothed value may still be far from 25 when muting is signalled, so the table
            // alone would not silence the channel at once.
            if (ch != 0 && index >= kMutedLevel)
                a = 0.0f;
            levelGain_[ch][i] = a;
            // Channel 0 restarts the sum, so it must come first. Its level is fixed at 0 dB, which
            // adds 1 and keeps the square root below from being zero.
            energy_[i] = (ch == 0 ? 0.0f : energy_[i]) + a * a;
        }
    for (int b = 0; b < parts; ++b)
        energy_[static_cast<size_t>(b)] = 1.0f / std::sqrt(energy_[static_cast<size_t>(b)]);
    // Offsets the energy division: with all six levels at 0 dB the energy is 6, and sqrt(6) /
    // sqrt(6) leaves a gain of 1.
    const float rootN = std::sqrt(static_cast<float>(kOutputChannels));
    std::array<float, kMaxBands> gains{};
    for (size_t ch = 0; ch < static_cast<size_t>(kOutputChannels); ++ch) {
        const float target = enableTarget_[ch];
        float f =
            static_cast<float>(enableDecay_ * enableValue_[ch] + (1.0 - enableDecay_) * target);
        // Raising a target takes effect at once, while lowering it fades. At 48 kHz the decay is
        // about 0.643, so going from 1 to 0 gives 0.643, then 0.414, and drops under kEnableFloor
        // after 16 granules.
        if (f < target)
            f = target;
        enableValue_[ch] = f;
        const float factor = f > kEnableFloor ? f : 0.0f;
        for (int b = 0; b < parts; ++b) {
            const size_t i = static_cast<size_t>(b);
            gains[i] = levelGain_[ch][i] * energy_[i] * normalisation_[ch][i] * factor * rootN;
        }
        SpreadPartitionGains(layout_, kBins, gains.data(), spectrum_[ch].re.data(),
                             spectrum_[ch].im.data(), spread_.re.data(), spread_.im.data());
        std::swap(spectrum_[ch], spread_);
    }
}

void UpmixSynthesis::InverseTransformsAdd() {
    for (size_t ch = 0; ch < static_cast<size_t>(kOutputChannels); ++ch) {
        fft_.Inverse(spectrum_[ch].re.data(), spectrum_[ch].im.data(), work_.data());
        auto& acc = accumulator_[ch];
        // The rising 448 samples overlap the previous granule's falling part, already moved down
        // to 128..575.
        for (size_t i = 0; i < 448; ++i)
            acc[128 + i] += work_[i] * window_[i];
        // Assigned, not added: after the shift in UpmixGranule, positions 576..1151 still hold old
        // samples that must be replaced.
        for (size_t i = 448; i < static_cast<size_t>(kTransformSize); ++i)
            acc[128 + i] = work_[i] * window_[i];
    }
}

void UpmixSynthesis::DelaySurrounds() {
    for (size_t i = 0; i < 2; ++i) {
        // Only the first 576 samples are finished. Replacing them in place is fine, since the next
        // shift discards them; adding and taking equal amounts keeps the delay constant.
        float* samples = accumulator_[4 + i].data();
        surroundDelay_[i].Append(samples, kGranule);
        surroundDelay_[i].Take(samples, kGranule);
    }
}

void UpmixSynthesis::ApplySurroundDelays(uint32_t leftMs, uint32_t rightMs) {
    const uint32_t ms[2] = {leftMs, rightMs};
    for (size_t i = 0; i < 2; ++i) {
        surroundDelay_[i].Clear();
        // Fractions are dropped: 27 ms at 44100 Hz is 1190.7, so 1190 samples. The limit is tested
        // on the double, before a huge value could overflow the cast.
        const double samples = std::trunc(ms[i] * 0.001 * rate_);
        const uint32_t d = samples >= maxDelay_ ? maxDelay_ : static_cast<uint32_t>(samples);
        if (d == delay_[i])
            continue;
        // Shortening skips samples and lengthening steps back, each by the difference: from 1323
        // to 1190 advances by 133. delay_ changes only if the move succeeds, so it keeps
        // describing the line's real length.
        const bool moved = d < delay_[i] ? surroundDelay_[i].Advance(delay_[i] - d)
                                         : surroundDelay_[i].Rewind(d - delay_[i]);
        if (moved)
            delay_[i] = d;
    }
}

} // namespace mp3sdec
