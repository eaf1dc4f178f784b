/*
 * Turns each decoded MP3 frame plus its ancillary bytes into interleaved output of maxChannels_
 * channels. DecodeFrame looks for a surround frame, lets Configure read its head, then either
 * upmixes through the parameter parser and the synthesis or copies the input through. Once
 * configured, every frame also runs through a delay line of one granule, so that frames without an
 * upmix come out with a constant lag. The bit reader is shared state: Configure must consume the
 * head before DecodeSideInfo reads the entries behind it.
 */
#include "SpatialDecoder.h"

#include "mp3ssyntax/SurroundFrame.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace mp3sdec {
namespace {

constexpr size_t kFrameSamples = 2 * kGranule; // per channel, two granules
constexpr size_t kDelayLineRoom = 2000;        // per channel, beyond the latency held
// Delay and SetUp count in kSpatialLatency while the synthesis works in kGranule; if the two
// differed, delayed and upmixed frames would no longer line up.
static_assert(static_cast<int>(kSpatialLatency) == kGranule, "the delay line holds one granule");
// This is the square root of ten, so dividing a sample by it lowers the level by 10 dB.
constexpr float kLowFrequencyAttenuation = 3.1622777f;

// Copies `count` bytes to out[at..], clipped to the capacity; returns the new end.
size_t CopyClipped(const uint8_t* bytes, size_t count, uint8_t* out, size_t at, size_t capacity) {
    // When `at` has already reached the capacity the subtraction would wrap around, so that case
    // copies nothing.
    const size_t n = at < capacity ? std::min(count, capacity - at) : 0;
    if (n > 0)
        std::memcpy(out + at, bytes, n);
    return at + n;
}

} // namespace

int SpatialDecoder::Create(std::unique_ptr<SpatialDecoder>& out, uint32_t maxChannels) {
    out.reset(new (std::nothrow) SpatialDecoder(maxChannels));
    return out ? kOk : kNoMemory;
}

int SpatialDecoder::Destroy(std::unique_ptr<SpatialDecoder>& state) {
    if (!state)
        return kNoState;
    state.reset(); // every set-up, the delay line and the state itself
    return kOk;
}

SpatialDecoder::SpatialDecoder(uint32_t maxChannels) : maxChannels_(maxChannels) {
    reader_.Reset();
}

int SpatialDecoder::FindSurroundFrame(const uint8_t* bytes, size_t count, uint8_t* out,
                                      size_t outCapacity, size_t* outCount) {
    if (!bytes || count <= mp3s::kSurroundHeadBytes)
        return kNotFound;
    const auto span = mp3s::FindSurroundFrame(bytes, count);
    const bool copy = out && outCount;
    if (!span) {
        if (copy)
            *outCount = CopyClipped(bytes, count, out, 0, outCapacity);
        return kNotFound;
    }
    // The reset discards what an earlier frame left unread and sets the bit count to zero, which
    // both Fresh and Align rely on.
    reader_.Reset();
    reader_.Load(bytes + span->offset + mp3s::kSurroundHeadBytes,
                 span->length - mp3s::kSurroundHeadBytes);
    if (copy) {
        const size_t after = span->offset + span->length;
        size_t n = CopyClipped(bytes, span->offset, out, 0, outCapacity);
        n = CopyClipped(bytes + after, count - after, out, n, outCapacity);
        *outCount = n;
    }
    return kOk;
}

// The rate and channel count are stored before any check, so a call without a payload still sets
// them for later frames. The payload's first bit then decides: 1 keeps the current configuration,
// 0 is followed by a new header. Because reading that bit ends the payload's freshness, a second
// call on the same payload returns kNotFound.
int SpatialDecoder::Configure(uint32_t sampleRate, uint32_t inputChannels) {
    sampleRate_ = sampleRate;
    inputChannels_ = inputChannels;
    if (!reader_.Fresh())
        return kNotFound;
    if (reader_.Read(1) == 1)
        return kOk; // keep: the stored configuration and entry list apply
    mp3s::SpatialHeader header;
    const mp3s::HeaderStatus status = mp3s::ReadSpatialHeader(reader_, sampleRate, header);
    // Must be compared before header_ is overwritten. A valid header with the same form and type
    // only refreshes the stored fields and the entry list; the synthesis and the parser's time
    // references carry on undisturbed.
    const bool unchanged =
        header.shortHeader == header_.shortHeader && header.configType == header_.configType;
    header_ = header;
    if (status == mp3s::HeaderStatus::Valid && unchanged)
        return kOk;
    // From here the old configuration is void. Pass-through is the state that remains when the
    // header is invalid or SetUp fails.
    switched_ = false;
    configured_ = kTypePassThrough;
    lastFrameType_ = kTypePassThrough;
    if (status != mp3s::HeaderStatus::Valid)
        return kNotFound;
    if (SetUp())
        configured_ = inputChannels == 2 ? kTypeStereoUpmix : kTypeMonoDownmix;
    return kOk;
}

// Builds what the configured channel count needs. False leaves no synthesis behind, and Configure
// then stays in pass-through while still returning kOk.
bool SpatialDecoder::SetUp() {
    synthesis_.reset();
    if (inputChannels_ != 1 && inputChannels_ != 2)
        return false;
    try {
        // A mono downmix has no synthesis: it is recognised and passed through.
        if (inputChannels_ == 2) {
            synthesis_ = UpmixSynthesis::Create(static_cast<int>(sampleRate_));
            // The parser must use the same partition count as the synthesis, since its levels are
            // handed over one per partition.
            if (!synthesis_ || !parser_.Setup(synthesis_->Partitions())) {
                synthesis_.reset();
                return false;
            }
            upmix_.assign(kFrameSamples * kOutputChannels, 0.0f);
        }
        // An existing line is kept when the channel count is unchanged, so the audio it holds is
        // not lost when the header changes.
        if (!delayLine_ || delayLineChannels_ != inputChannels_) {
            delayLine_ = std::make_unique<pylo::dsp::FloatFifo>((kSpatialLatency + kDelayLineRoom) *
                                                                inputChannels_);
            // The line starts with 576 silent samples per channel; this head start is what makes
            // the output lag, and Delay keeps it constant.
            delayLine_->AppendZeros(kSpatialLatency * inputChannels_);
            delayLineChannels_ = inputChannels_;
        }
    } catch (const std::bad_alloc&) {
        synthesis_.reset();
        return false;
    }
    return true;
}

int SpatialDecoder::DecodeFrame(const float* input, size_t inputCount, const uint8_t* ancillary,
                                size_t ancillaryCount, float* output, size_t outputCapacity,
                                size_t* outCount, int outputType, bool unityGain,
                                bool attenuateLowFrequency, uint8_t* ancillaryOut,
                                size_t ancillaryOutCapacity, size_t* ancillaryOutCount) {
    const size_t n = inputChannels_;
    const size_t frames = n ? inputCount / n : 0;
    // A stereo frame of 2304 floats gives 1152 sample frames, and with six output channels 6912
    // output samples.
    const size_t total = frames * maxChannels_;
    if (n == 0 || total > outputCapacity || (frames > 0 && (!input || !output))) {
        if (outCount)
            *outCount = 0;
        return kOutputTooSmall;
    }
    if (outCount)
        *outCount = total;
    // Six channels do not fit, so the upmix is ruled out here; the copy loops further down depend
    // on maxChannels_ being at least six.
    if (static_cast<uint32_t>(kOutputChannels) > maxChannels_)
        outputType = kTypePassThrough;
    const bool found = FindSurroundFrame(ancillary, ancillaryCount, ancillaryOut,
                                         ancillaryOutCapacity, ancillaryOutCount) == kOk;
    // Runs before the delay line is used, because a new header may create that line or change
    // whether the frame is delayed at all.
    if (found)
        Configure(sampleRate_, inputChannels_);
    // Unconfigured input goes out undelayed. Setting switched_ makes a later change to upmixing
    // pass through the bridging frame below.
    if (!Configured()) {
        PassThrough(input, frames, output);
        lastFrameType_ = found ? configured_ : kTypePassThrough;
        switched_ = true;
        return kOk;
    }
    // The line is fed even for frames that end up upmixed. Skipping them would leave old audio in
    // it for the next fallback frame.
    Delay(input, frames);
    if (!found) {
        PassThrough(delayed_.data(), frames, output);
        lastFrameType_ = kTypeFallback;
        switched_ = true;
        return kOk;
    }
    int type = kTypeFallback;
    bool upmixed = false;
    if (outputType == kTypePassThrough || configured_ == kTypeMonoDownmix) {
        type = kTypePassThrough;
        switched_ = true;
    } else if (!header_.parametersPresent || frames != kFrameSamples ||
               !DecodeSideInfo(input, unityGain, attenuateLowFrequency)) {
        switched_ = true;
    } else if (switched_) {
        // After a pass-through or fallback the first good frame still comes
        // out delayed; upmixed output starts with the frame after it.
        type = kTypePassThrough;
        switched_ = false;
    } else {
        // DecodeSideInfo has just set this to the plain or the flagged upmix type.
        type = lastFrameType_;
        upmixed = true;
    }
    lastFrameType_ = type;
    if (!upmixed) {
        PassThrough(delayed_.data(), frames, output);
        return kOk;
    }
    if (maxChannels_ == kOutputChannels) {
        std::copy_n(upmix_.data(), frames * kOutputChannels, output);
        return kOk;
    }
    for (size_t i = 0; i < frames; ++i) {
        float* frame = output + i * maxChannels_;
        for (size_t c = 0; c < kOutputChannels; ++c)
            frame[c] = upmix_[i * kOutputChannels + c];
        // Reached with more than six output channels; the slots behind the upmix are silenced.
        for (size_t c = kOutputChannels; c < maxChannels_; ++c)
            frame[c] = 0.0f;
    }
    return kOk;
}

void SpatialDecoder::Delay(const float* input, size_t frames) {
    const size_t n = inputChannels_;
    delayed_.resize(frames * n);
    if (!delayLine_ || delayLineChannels_ != n) {
        // Without a line matching the channel count the frame becomes silence instead of undelayed
        // audio.
        std::fill(delayed_.begin(), delayed_.end(), 0.0f);
        return;
    }
    // In pieces the line can hold beside the latency it keeps.
    for (size_t done = 0; done < frames;) {
        // Each piece is appended and the same amount taken, so the fill returns to the latency
        // after every round. 4500 sample frames would go through as 2000, 2000 and 500.
        const size_t piece = std::min(frames - done, kDelayLineRoom);
        delayLine_->Append(input + done * n, piece * n);
        delayLine_->Take(delayed_.data() + done * n, piece * n);
        done += piece;
    }
}

// Copies the channels both sides have and zeroes the rest: stereo into six channels fills slots 0
// and 1 and silences 2 to 5. Input channels beyond maxChannels_ are dropped.
void SpatialDecoder::PassThrough(const float* input, size_t frames, float* output) const {
    const size_t n = inputChannels_;
    const size_t m = maxChannels_;
    const size_t copied = std::min(n, m);
    if (n == m) {
        std::copy_n(input, frames * n, output);
        return;
    }
    for (size_t i = 0; i < frames; ++i) {
        for (size_t c = 0; c < copied; ++c)
            output[i * m + c] = input[i * n + c];
        for (size_t c = copied; c < m; ++c)
            output[i * m + c] = 0.0f;
    }
}

// Decodes the entries behind the header and fills upmix_. On false upmix_ may be partly written,
// but DecodeFrame then delivers the delayed input instead.
bool SpatialDecoder::DecodeSideInfo(const float* input, bool unityGain,
                                    bool attenuateLowFrequency) {
    lastFrameType_ = kTypePassThrough;
    extensionFlag_ = -1;
    // The request for unity gain counts only for configuration type 1; other types use the gain
    // from the header.
    const float gain = unityGain && header_.configType == 1 ? 1.0f : header_.downmixGain;
    if (!synthesis_ || configured_ == kTypePassThrough || reader_.UnfetchedBytes() == 0 ||
        header_.entryCount < 1)
        return false;
    bool stopped = false;
    if (!WalkEntries(input, gain, stopped))
        return false;
    // The padding is checked only after a complete walk. When the walk stopped early, the reader
    // stands before unread entry data, not before padding.
    if (!stopped && !reader_.Align())
        return false;
    if (attenuateLowFrequency)
        for (size_t i = 0; i < kFrameSamples; ++i)
            upmix_[i * kOutputChannels + 3] /= kLowFrequencyAttenuation;
    lastFrameType_ = extensionFlag_ == 1 ? kTypeStereoUpmixFlagged : kTypeStereoUpmix;
    return true;
}

// Walks the entries in header order, since each one starts where the one before ended. `size`
// counts bits and stays -1 for an entry that sends none. A second entry with id 1 is not parsed
// but skipped by its size.
bool SpatialDecoder::WalkEntries(const float* input, float gain, bool& stopped) {
    bool baseRead = false;
    for (int e = 0; e < header_.entryCount; ++e) {
        const mp3s::SpatialEntry& entry = header_.entries[static_cast<size_t>(e)];
        int32_t size = -1;
        if (entry.extension && entry.sizeFlag &&
            (size = reader_.Read(static_cast<unsigned>(entry.sizeWidth))) < 0)
            return false;
        if (entry.id == 1 && !baseRead) {
            baseRead = true;
            if (parser_.Parse(reader_) != SpatialParameterParser::kOk)
                return false;
            for (int g = 0; g < kSetsPerFrame; ++g) {
                const auto& flags = parser_.EnableFlags(g);
                // Enable targets and levels must be in place before UpmixGranule runs, because
                // both belong to this granule and are replaced for the next.
                for (int ch = 0; ch < kOutputChannels; ++ch)
                    synthesis_->SetEnableTarget(ch, flags[static_cast<size_t>(ch)] ? 1.0f : 0.0f);
                parser_.LoadGranuleLevels(g, synthesis_->Levels());
                // Granule 1 starts at float 1152 of the stereo input and at float 3456 of the
                // six-channel output.
                synthesis_->UpmixGranule(
                    input + static_cast<size_t>(g) * kGranule * 2,
                    upmix_.data() + static_cast<size_t>(g) * kGranule * kOutputChannels, gain);
            }
        } else if (entry.id == 2) {
            // Without a size the entry takes 8 bits: one flag bit and seven skipped. A size of 0
            // reads nothing and leaves the flag at its earlier value.
            if (size < 0)
                size = 8;
            if (size > 0) {
                const int32_t flag = reader_.Read(1);
                if (flag < 0 || !reader_.Skip(static_cast<uint32_t>(size - 1)))
                    return false;
                extensionFlag_ = flag;
            }
        } else if (size < 0) {
            stopped = true; // no size to skip by: later entries are not read
            return true;
        } else if (!reader_.Skip(static_cast<uint32_t>(size))) {
            return false;
        }
    }
    return true;
}

SpatialDecoderInfo SpatialDecoder::GetInfo() const {
    return SpatialDecoderInfo{sampleRate_, maxChannels_, lastFrameType_, configured_};
}

// The delays are not stored here: without a synthesis they are dropped, and the result is still
// kOk.
int SpatialDecoder::SetDelays(uint32_t leftMs, uint32_t rightMs) {
    if (synthesis_)
        synthesis_->ApplySurroundDelays(leftMs, rightMs);
    return kOk;
}

} // namespace mp3sdec
