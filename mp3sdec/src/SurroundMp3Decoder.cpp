/*
 * Drives an MP3 core, a stream-information parser and an optional spatial decoder behind one
 * handle. Open builds the parts, Init studies a padded copy of the first bytes, and each
 * DecodeFrame call feeds input, decodes a core frame and delivers samples. With a spatial part,
 * delivery runs one frame behind: the samples kept in `carry` are paired with the ancillary bytes
 * of the frame just decoded. A fatal core status in DecodeFrame clears the handle's self pointer;
 * functions that check it then refuse the handle, while Close still frees it.
 */
#include "mp3sdec/SurroundMp3Decoder.h"

#include "BitrateAverage20.h"
#include "DecoderParts.h"
#include "LengthTrim.h"
#include "mp3sdec/VbrHeaders.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace mp3sdec::SurroundMp3Decoder {

using mp3sdec::Mp3StreamInfoBlock;
using mp3sdec::SpatialDecoderInfo;
using mp3sdec::StreamDescription;
namespace core = pylo::mp3core;
namespace cs = pylo::mp3core::status;

namespace {

constexpr int32_t kFrameBytes = static_cast<int32_t>(core::kMp3CoreMaxFrameBytes);
constexpr int32_t kFrameFloats = kFrameBytes / 4;
constexpr int32_t kAncillaryBytes = 4096; // largest ancillary run plus its end byte
// Bounds the loop of a priming pass even if the core keeps returning without a frame or the end of
// input.
constexpr int kPrescanDecodeLimit = 4096; // decode calls a priming pass may make
constexpr int kSurroundChannels = 6;      // 5.1 output
constexpr int kUpmixDelayMs = 27;         // surround delays of an upmix the caller asks for

} // namespace

// State of one open stream. It owns the parts and buffers, and counts as usable only while `self`
// points to the object itself.
struct Handle {
    std::unique_ptr<mp3sdec::CorePart> core;
    std::unique_ptr<mp3sdec::StreamInfoPart> info;
    std::unique_ptr<mp3sdec::SpatialPart> spatial;
    std::unique_ptr<StreamDescription> description;
    std::unique_ptr<mp3sdec::LengthTrimState> trim;
    std::vector<uint8_t> priming;
    int trimEnabled = 0;
    // With a spatial part, the samples of the previously decoded frame, waiting for the ancillary
    // bytes of the frame after it.
    float carry[kFrameFloats] = {};
    int32_t carryBytes = 0;
    // Core status of the frame held in `carry`, so that its error is reported in the call that
    // delivers its samples.
    uint32_t lastStatus = 0;
    // Set by Open when there is a spatial part; the first decode call fills `carry` and clears it.
    int carryEmpty = 0;
    int endOfStream = 0;
    // One-shot: cleared after the header frame was dropped, or by Restart, which continues inside
    // the stream.
    int dropHeaderFrame = 1;
    // The first frame of the priming bytes carries a VBR header ("Xing",
    // "Info" or VBRI), whether or not the stream information used it.
    int headerFrameFirst = 0;
    // Init's original-length scan, and whether the core may still look for
    // the record (not after a restart inside the stream).
    uint32_t recordDelay = 0;
    uint32_t recordLength = 0;
    int lengthScanOpen = 1;
    DecodeCounters counters;
    mp3sdec::BitrateAverage20 bitrates;
    int headphoneState = 0;
    int mode = 0;
    // Buffers of the frame each call decodes, and of a frame thrown away.
    std::vector<float> nextPcm = std::vector<float>(kFrameFloats);
    std::vector<uint8_t> nextAncillary = std::vector<uint8_t>(kAncillaryBytes);
    std::vector<float> scratchPcm = std::vector<float>(kFrameFloats);
    std::vector<uint8_t> scratchAncillary = std::vector<uint8_t>(kAncillaryBytes);
    Handle* self = nullptr;
};

namespace {

// False for null, for a handle whose Open did not finish, and after Invalidate.
bool Valid(const Handle* h) {
    return h && h->self == h;
}
void Invalidate(Handle* h) {
    h->self = nullptr;
}

// Rounds up: 0 and 1 give 1, 5000 gives 8192. The count must not exceed 2^31, or the doubling
// would wrap to zero and never end; Init limits it first.
uint32_t NextPowerOfTwo(uint32_t count) {
    uint32_t size = 1;
    while (size < count)
        size <<= 1;
    return size;
}

// The core's decode arguments for one frame into `pcm` and `anc`, which hold
// the largest frame; the record's words go to `delay` and `length`.
struct FrameBuffers {
    // The core writes through these pointers, so the buffers and both words must outlive the
    // object's Decode calls.
    FrameBuffers(float* pcm, uint8_t* anc, uint32_t* delay, uint32_t* length) {
        args.pcm = pcm;
        args.pcmCapacityBytes = static_cast<uint32_t>(kFrameBytes);
        args.ancillary = anc;
        args.ancillaryCapacity = static_cast<uint32_t>(kAncillaryBytes);
        args.delay = delay;
        args.length = length;
    }
    uint32_t Decode(mp3sdec::CorePart& part, int32_t* pcmBytes, int32_t* ancCount) {
        const uint32_t status = part.Decode(args);
        *pcmBytes = static_cast<int32_t>(args.pcmBytes);
        *ancCount = static_cast<int32_t>(args.ancillaryCount);
        return status;
    }
    core::Mp3CoreDecodeArgs args;
};

// One decode of the core into the given buffers; the trim state receives the
// record's words while trimming is on.
uint32_t DecodeOne(Handle* h, float* pcm, int32_t* pcmBytes, uint8_t* anc, int32_t* ancCount) {
    uint32_t scratchDelay = 0, scratchLength = 0;
    // The trim state is offered to the core only while the record may still turn up. Otherwise the
    // words land in local scratch, and the values Restart put into the trim state stay as they
    // are.
    const bool request = h->trimEnabled && h->trim && h->lengthScanOpen;
    FrameBuffers frame(pcm, anc, request ? &h->trim->delay : &scratchDelay,
                       request ? &h->trim->length : &scratchLength);
    frame.args.lengthRequest = request;
    const uint32_t status = frame.Decode(*h->core, pcmBytes, ancCount);
    // Only frames decoded through this function are counted; priming passes and the dropped header
    // frame call the core directly and leave the counters alone.
    if (core::IsFrameStatus(status))
        ++h->counters.frames;
    if (status == cs::kCrcError || status == cs::kMainDataMissing)
        ++h->counters.concealed;
    if (status == cs::kSyncLost)
        ++h->counters.syncLosses;
    return status;
}

// Hands the priming copy to the core for a priming pass, as much as its input
// takes before each decode; end of input follows the last byte.
class PrimingFeed {
  public:
    explicit PrimingFeed(Handle* h) : h_(h) {}
    // Called before each decode. A core that takes only part of the input gets the rest next time:
    // of 8192 bytes it may take 5000 now and 3192 later. False means the core failed, not that the
    // bytes ran out.
    bool More() {
        const size_t size = h_->priming.size();
        if (offset_ < size) {
            int32_t taken = 0;
            if (core::IsFatal(h_->core->Feed(h_->priming.data() + offset_,
                                             static_cast<int32_t>(size - offset_), &taken)))
                return false;
            offset_ += static_cast<size_t>(std::max(taken, 0));
        }
        // End of input is signalled once, in the call that hands over the last byte, so the core
        // can still decode what it has buffered.
        if (offset_ >= size && !ended_) {
            ended_ = true;
            return !core::IsFatal(h_->core->SetEndOfInput());
        }
        return true;
    }

  private:
    Handle* h_;
    size_t offset_ = 0;
    bool ended_ = false;
};

void ConfigureSpatial(Handle* h, std::vector<uint8_t>& anc, int32_t ancCount) {
    const Mp3StreamInfoBlock& block = *h->info->Info();
    // Configure below runs even without ancillary bytes: SpatialDecoder::Configure stores rate and
    // channel count before it looks for a payload, and SpatialDecoder::DecodeFrame refuses frames
    // while the channel count is 0.
    if (ancCount > 0)
        h->spatial->FindSurroundFrame(anc.data(), ancCount);
    h->spatial->Configure(block.sampleRate, block.channels);
    if (h->spatial->Info().configuredType == mp3sdec::kTypeStereoUpmix)
        h->description->word[StreamDescription::kSurroundFlags] = 1;
}

// Decodes until a frame delivers ancillary bytes, so that the spatial decoder
// can read the stream's first spatial header.
bool SurroundPrescan(Handle* h, std::vector<uint8_t>& anc, int32_t* ancCount) {
    PrimingFeed feed(h);
    std::vector<float> pcm(kFrameFloats);
    for (int i = 0; i < kPrescanDecodeLimit; ++i) {
        if (!feed.More())
            return false;
        if (h->core->EndReached())
            break;
        int32_t pcmBytes = 0;
        uint32_t delay = 0, length = 0;
        FrameBuffers frame(pcm.data(), anc.data(), &delay, &length);
        const uint32_t status = frame.Decode(*h->core, &pcmBytes, ancCount);
        // A fatal status ends the search without failing the pass; only a failed feed returns
        // false. `ancCount` then holds what the last decode reported.
        if (*ancCount > 0 || status == cs::kSyncEof || core::IsFatal(status))
            break;
    }
    // The pass consumed priming bytes, so the core starts over and the caller feeds the stream
    // from its beginning.
    h->core->Reset();
    return true;
}

// Decodes up to two frames with the length request to see whether the stream
// carries a usable original-length record.
bool OriginalLengthScan(Handle* h) {
    PrimingFeed feed(h);
    std::vector<float> pcm(kFrameFloats);
    std::vector<uint8_t> anc(kAncillaryBytes);
    int frames = 0;
    for (int i = 0; i < kPrescanDecodeLimit && frames < 2; ++i) {
        if (!feed.More())
            return false;
        if (h->core->EndReached())
            break;
        int32_t pcmBytes = 0, ancCount = 0;
        uint32_t delay = 0, length = 0;
        FrameBuffers frame(pcm.data(), anc.data(), &delay, &length);
        frame.args.lengthRequest = true;
        const uint32_t status = frame.Decode(*h->core, &pcmBytes, &ancCount);
        // The record is checked before the status, so one delivered together with an ending status
        // is still accepted.
        if (mp3sdec::TrimRecordValid(delay, length)) {
            h->description->word[StreamDescription::kOriginalLength] = 1;
            h->recordDelay = delay;
            h->recordLength = length;
            break;
        }
        if (status == cs::kSyncEof || core::IsFatal(status))
            break;
        // Calls that yield no frame don't use up the two-frame allowance; the decode limit bounds
        // those.
        if (core::IsFrameStatus(status))
            ++frames;
    }
    h->core->Reset();
    return true;
}

// The words the description takes over from the stream information as they stand.
void CopyStreamWords(const Mp3StreamInfoBlock& block, uint32_t* w) {
    w[StreamDescription::kSampleRate] = block.sampleRate;
    w[StreamDescription::kDurationMs] = block.durationMs;
    w[StreamDescription::kVbr] = block.vbr;
    w[StreamDescription::kVbrHeader] = block.vbrHeader;
    w[StreamDescription::kSeekable] = block.seekable;
}

// Brings the description up to the last decoded frame. DecodeFrame calls it before decoding and
// GetStreamInfo on request, and each call may add a bitrate to the running average.
void RefreshDescription(Handle* h) {
    const Mp3StreamInfoBlock* block = h->info->Info();
    if (!block || !h->description)
        return;
    uint32_t* w = h->description->word;
    const uint32_t lastBitrate = h->core->LastBitrate();
    const bool vbrHeader = block->vbrHeader != 0;
    if (lastBitrate > 0 && !vbrHeader)
        h->bitrates.Push(lastBitrate);
    // The parsed bitrate stands until the average is full, and for good when a VBR header supplied
    // the stream data.
    w[StreamDescription::kBitrate] =
        (h->bitrates.Full() && lastBitrate > 0 && !vbrHeader) ? h->bitrates.Mean() : block->bitrate;
    // The core reports 0 channels before its first frame; the parsed count fills in until then.
    const uint32_t channels = h->core->LastChannels();
    w[StreamDescription::kChannels] = channels ? channels : block->channels;
    w[StreamDescription::kOutputChannels] =
        h->mode == kModeSurround ? kSurroundChannels : w[StreamDescription::kChannels];
    CopyStreamWords(*block, w);
    w[StreamDescription::kSurroundFlags] = 0;
    w[StreamDescription::kSurroundActive] = 0;
    if (h->spatial) {
        const SpatialDecoderInfo info = h->spatial->Info();
        w[StreamDescription::kSurroundFlags] =
            info.configuredType == mp3sdec::kTypeStereoUpmix ? 1 : 0;
        w[StreamDescription::kSurroundActive] = mp3sdec::IsUpmixedFrame(info.lastFrameType) ? 1 : 0;
    }
}

// Trimming needs a valid record as well as the switch, so output passes uncut until the core or
// Restart has supplied the words.
bool TrimOn(const Handle* h) {
    return h->trimEnabled && h->trim && mp3sdec::TrimRecordValid(h->trim->delay, h->trim->length);
}

// The requests for a headphone renderer: 8, 10 and 12 (each with bit 3 set).
bool IsRenderingRequest(int32_t request) {
    return request == 8 || request == 10 || request == 12;
}

// The output type the spatial decoder is asked for: the upmix for request 1,
// the configured type for a rendering request, else pass-through.
int OutputType(Handle* h, int32_t request) {
    if (request == kRequestUpmix) {
        // kSurroundActive was refreshed at the start of this call and reflects the previous output
        // frame. The delays are therefore handed over again on each call until an upmixed frame
        // has come out, which covers a synthesis created in the meantime.
        if (h->description->word[StreamDescription::kSurroundActive] != 1)
            h->spatial->SetDelays(kUpmixDelayMs, kUpmixDelayMs);
        return mp3sdec::kTypeStereoUpmix;
    }
    // A configured upmix thus stays an upmix, and an unusable configuration stays pass-through.
    if (IsRenderingRequest(request))
        return h->spatial->Info().configuredType;
    return mp3sdec::kTypePassThrough;
}

// Keeps the first `channels` of every six-channel sample frame.
void ReduceChannels(float* pcm, int32_t* count, int channels) {
    // Works in place from front to back. With two channels, sample frame 1 moves from float 6 to
    // float 2; source and target can overlap, hence memmove. No target reaches a sample frame that
    // is still to be moved.
    const int32_t frames = *count / kSurroundChannels;
    for (int32_t i = 0; i < frames; ++i)
        std::memmove(pcm + i * channels, pcm + i * kSurroundChannels, sizeof(float) * channels);
    *count = frames * channels;
}

// The frame the current call has decoded. Its pointers refer to buffers of the handle and are
// valid until the next decode overwrites them; the PCM size is in bytes, not samples.
struct FrameResult {
    uint32_t status;
    float* pcm;
    int32_t pcmBytes;
    const uint8_t* anc;
    int32_t ancCount;
};

// The caller's pointers and capacities, bundled for both delivery functions. `request` works both
// ways: it brings the wish in and takes back 1 if the delivered frame was upmixed, else 0.
struct CallerOutput {
    float* pcm;
    int32_t pcmCapacity;
    int32_t* pcmCount;
    int32_t* request;
    int unityGain, lfeAttenuation;
    uint8_t* anc;
    int32_t ancCapacity;
    int32_t* ancCount;
};

// Delivers the samples in `carry` with the help of the next frame's ancillary bytes, then puts the
// next frame's samples into `carry`. A refused request returns before any of this and leaves the
// handle valid.
int DeliverSurround(Handle* h, const FrameResult& next, const CallerOutput& out) {
    if (h->mode == kModeHeadphone && *out.request == kRequestUpmix)
        return kRequestRefused;
    const int type = OutputType(h, *out.request);
    const int r =
        h->spatial->DecodeFrame(h->carry, h->carryBytes / 4, next.anc, next.ancCount, out.pcm,
                                out.pcmCapacity, out.pcmCount, type, out.unityGain,
                                out.lfeAttenuation, out.anc, out.ancCapacity, out.ancCount);
    if (r != 0) {
        Invalidate(h);
        return kInvalid;
    }
    const SpatialDecoderInfo info = h->spatial->Info();
    const int fiveOne = mp3sdec::IsUpmixedFrame(info.lastFrameType) ? 1 : 0;
    // Only now may `carry` be overwritten, since it was the input of the spatial decoder. The copy
    // fits because the core was given the same capacity, kFrameBytes.
    std::memcpy(h->carry, next.pcm, static_cast<size_t>(next.pcmBytes));
    h->carryBytes = next.pcmBytes;
    h->headphoneState = 0;
    const int outChannels =
        static_cast<int>(h->description->word[StreamDescription::kOutputChannels]);
    // The spatial part was made for six channels and so delivers six; outside surround mode only
    // the stream's own channel count is kept.
    if (outChannels != kSurroundChannels)
        ReduceChannels(out.pcm, out.pcmCount, outChannels);
    if (TrimOn(h)) {
        // Everything a configured spatial decoder delivers has passed its delay
        // line, upmixed or not: the first output drops that latency as well.
        const bool delayed = mp3sdec::IsDelayedType(info.configuredType);
        const uint32_t extra =
            (outChannels == kSurroundChannels && delayed) ? mp3sdec::kSpatialLatency : 0;
        mp3sdec::TrimOutput(*h->trim, out.pcm, out.pcmCount, outChannels, extra);
    }
    // At the end of the stream or after lost sync the caller gets no ancillary bytes, although the
    // spatial decoder has already seen them.
    if (h->endOfStream || next.status == cs::kSyncLost)
        *out.ancCount = 0;
    *out.request = fiveOne;
    // Reports the status of the frame whose samples went out just now, then remembers that of the
    // frame now waiting in `carry`.
    const int result = h->lastStatus == cs::kMainDataMissing ? kMissingMainData : kOk;
    h->lastStatus = next.status;
    return result;
}

// Without a spatial part nothing is held back: samples, ancillary bytes and status all belong to
// the frame just decoded. Output that doesn't fit invalidates the handle, because the frame can't
// be decoded again.
int DeliverPlain(Handle* h, const FrameResult& next, const CallerOutput& out) {
    const int32_t samples = next.pcmBytes / 4;
    if (samples > out.pcmCapacity) {
        Invalidate(h);
        return kInvalid;
    }
    std::memcpy(out.pcm, next.pcm, static_cast<size_t>(samples) * sizeof(float));
    *out.pcmCount = samples;
    if (TrimOn(h))
        mp3sdec::TrimOutput(
            *h->trim, out.pcm, out.pcmCount,
            static_cast<int>(h->description->word[StreamDescription::kOutputChannels]), 0);
    if (next.status != cs::kSyncLost) {
        // Ancillary bytes beyond the caller's capacity are cut off without an error, unlike
        // samples.
        const int32_t n = std::min(next.ancCount, out.ancCapacity);
        if (n > 0)
            std::memcpy(out.anc, next.anc, static_cast<size_t>(n));
        *out.ancCount = std::max<int32_t>(n, 0);
    } else {
        *out.ancCount = 0;
    }
    *out.request = 0;
    return next.status == cs::kMainDataMissing ? kMissingMainData : kOk;
}

// True when the priming bytes start (after any bytes the frame search skips)
// with a frame that holds a VBR header.
bool PrimingStartsWithHeaderFrame(const Handle* h) {
    // The offset is in bits: 3336 means byte 417. A negative offset, or one inside a byte, counts
    // as no header frame.
    const int32_t bit = h->info->FirstFrameBitOffset();
    if (bit < 0 || bit % 8 != 0)
        return false;
    const size_t start = static_cast<size_t>(bit) / 8;
    if (start >= h->priming.size())
        return false;
    return mp3sdec::IsVbrHeaderFrame(h->priming.data() + start, h->priming.size() - start);
}

// Either source is enough: the stream information used a VBR header, or the priming bytes were
// seen to start with one.
bool StartsWithHeaderFrame(const Handle* h) {
    return h->description->word[StreamDescription::kVbrHeader] == 1 || h->headerFrameFirst;
}

// Decodes the VBR header frame and throws it away: it carries no audio.
bool DropHeaderFrame(Handle* h) {
    if (!StartsWithHeaderFrame(h) || !h->dropHeaderFrame)
        return true;
    int32_t pcmBytes = 0, ancCount = 0;
    uint32_t delay = 0, length = 0;
    // The frame goes to scratch buffers and the record words to locals, so neither `carry` nor the
    // trim state sees it.
    FrameBuffers frame(h->scratchPcm.data(), h->scratchAncillary.data(), &delay, &length);
    const uint32_t status = frame.Decode(*h->core, &pcmBytes, &ancCount);
    h->dropHeaderFrame = 0;
    return !core::IsFatal(status);
}

// First surround call: the first frame goes into carry.
bool FillCarry(Handle* h) {
    // Makes the first surround call decode one frame here and a second one in DecodeFrame. This
    // frame's own ancillary bytes go to scratch, because each frame is paired with the bytes of
    // its successor.
    if (!h->spatial || !h->carryEmpty)
        return true;
    int32_t ancCount = 0;
    const uint32_t status =
        DecodeOne(h, h->carry, &h->carryBytes, h->scratchAncillary.data(), &ancCount);
    if (core::IsFatal(status))
        return false;
    h->lastStatus = status;
    h->carryEmpty = 0;
    return true;
}

void ClearOwned(Handle* h) {
    h->description.reset();
    h->trim.reset();
    h->priming.clear();
}

} // namespace

// The handle is stored in outHandle before the parts are made. After kPartFailed the caller
// therefore holds an unusable handle that still has to go to Close; after kNoMemory there is none.
int OpenWithParts(Handle** outHandle, int mode, mp3sdec::DecoderPartsFactory& parts) {
    if (!outHandle)
        return kPartFailed;
    Handle* h = nullptr;
    try {
        h = new Handle;
    } catch (const std::bad_alloc&) {
        *outHandle = nullptr;
        return kNoMemory;
    }
    *outHandle = h;
    h->mode = mode;
    h->info = parts.MakeStreamInfo();
    h->core = parts.MakeCore();
    if (!h->info || !h->core)
        return kPartFailed;
    if (mode != kModePlain) {
        // No headphone renderer is built: this system never asks one to render.
        h->carryBytes = kFrameBytes;
        h->spatial = parts.MakeSpatial(kSurroundChannels);
        if (!h->spatial)
            return kPartFailed;
        h->carryEmpty = 1;
    }
    // Set last, so a handle with a missing part never passes Valid.
    h->self = h;
    return kOk;
}

int Open(Handle** outHandle, int mode) {
    mp3sdec::RealDecoderParts parts;
    return OpenWithParts(outHandle, mode, parts);
}

// Prepares the handle for a stream from its first bytes. The steps depend on each other: parsing
// must precede the header-frame check and the spatial set-up, which read its results. The scans
// decode the priming copy and reset the core, so the caller still has to feed those bytes to
// DecodeFrame.
int Init(Handle* h, const uint8_t* bytes, uint32_t count, uint32_t audioLength, int surroundPrescan,
         int originalLengthScan) {
    if (!Valid(h))
        return kInvalid;
    if (count > kMaxPrimingBytes || (count > 0 && !bytes)) {
        Invalidate(h);
        return kPartFailed;
    }
    ClearOwned(h);
    h->recordDelay = h->recordLength = 0;
    h->lengthScanOpen = 1;
    h->counters = DecodeCounters{};
    // The copy is padded with zeros to a power of two, and the parser is given the padded size:
    // 5000 bytes become 8192 with 3192 zeros at the end. An empty input becomes a single zero
    // byte.
    h->priming.assign(NextPowerOfTwo(count), 0);
    if (count > 0)
        std::memcpy(h->priming.data(), bytes, count);
    h->description = std::make_unique<StreamDescription>();
    if (!h->info->Parse(h->priming.data(), static_cast<uint32_t>(h->priming.size()), audioLength) ||
        !h->info->Info()) {
        Invalidate(h);
        return kStreamInfoFailed;
    }
    h->headerFrameFirst = PrimingStartsWithHeaderFrame(h) ? 1 : 0;
    const Mp3StreamInfoBlock& block = *h->info->Info();
    uint32_t* w = h->description->word;
    w[StreamDescription::kBitrate] = block.bitrate;
    w[StreamDescription::kChannels] = w[StreamDescription::kOutputChannels] = block.channels;
    CopyStreamWords(block, w);
    if (h->spatial) {
        if (h->mode == kModeSurround)
            w[StreamDescription::kOutputChannels] = kSurroundChannels;
        else if (h->mode != kModeHeadphone)
            return kPartFailed;
        std::vector<uint8_t> anc(kAncillaryBytes);
        int32_t ancCount = 0;
        // Skipping the prescan leaves the ancillary count at 0; the spatial decoder is then
        // configured by the first surround frame met while decoding.
        if (surroundPrescan && !SurroundPrescan(h, anc, &ancCount)) {
            Invalidate(h);
            return kInvalid;
        }
        ConfigureSpatial(h, anc, ancCount);
    }
    // Runs after the surround prescan with its own feed; each pass starts at the first priming
    // byte because the one before reset the core.
    if (originalLengthScan && !OriginalLengthScan(h)) {
        Invalidate(h);
        return kInvalid;
    }
    return kOk;
}

StreamDescription* GetStreamInfo(StreamDescription* out, Handle* h) {
    if (!out)
        return out;
    // Before Init, or with an invalid handle, the caller gets a default description instead of an
    // error.
    if (!Valid(h) || !h->description) {
        *out = StreamDescription{};
        return out;
    }
    RefreshDescription(h);
    *out = *h->description;
    return out;
}

int EnableLengthTrim(Handle* h, int on) {
    if (!Valid(h))
        return kInvalid;
    // Does nothing, yet returns kOk, unless Init's scan found a valid record. Init must therefore
    // have run with originalLengthScan set; switching off is not supported, and a repeated call
    // changes nothing.
    if (on != 1 || !h->description ||
        h->description->word[StreamDescription::kOriginalLength] != 1 || h->trimEnabled)
        return kOk;
    if (h->trim) {
        Invalidate(h);
        return kInvalid;
    }
    h->trim.reset(new (std::nothrow) mp3sdec::LengthTrimState);
    if (!h->trim) {
        Invalidate(h);
        return kNoMemory;
    }
    h->trimEnabled = 1;
    return kOk;
}

// Feeds what the core accepts, decodes one new frame and delivers. The caller has to offer again
// whatever lies beyond bytesTaken. Bad arguments are refused without harm to the handle, whereas a
// fatal core status makes it unusable.
int DecodeFrame(Handle* h, const uint8_t* in, int32_t inCount, int32_t* bytesTaken, float* pcm,
                int32_t pcmCapacity, int32_t* pcmCount, int32_t* request, int unityGain,
                int lfeAttenuation, uint8_t* ancillary, int32_t ancillaryCapacity,
                int32_t* ancillaryCount) {
    if (!Valid(h) || !h->description || !bytesTaken || !pcm || !pcmCount || !request ||
        !ancillaryCount || (!ancillary && ancillaryCapacity > 0))
        return kInvalid;
    if (h->endOfStream)
        return kEndOfStream;
    // Runs before decoding, so bitrate, channels and surround activity used in this call come from
    // the frames before it.
    RefreshDescription(h);
    int32_t taken = 0;
    if (in && inCount > 0 && core::IsFatal(h->core->Feed(in, inCount, &taken))) {
        Invalidate(h);
        return kInvalid;
    }
    *bytesTaken = taken;
    // The order matters: the header frame comes first in the stream and must be gone before the
    // first audio frame is taken into `carry`.
    if (!DropHeaderFrame(h) || !FillCarry(h)) {
        Invalidate(h);
        return kInvalid;
    }
    float* nextPcm = h->nextPcm.data();
    uint8_t* nextAnc = h->nextAncillary.data();
    FrameResult next{0, nextPcm, 0, nextAnc, 0};
    next.status = DecodeOne(h, nextPcm, &next.pcmBytes, nextAnc, &next.ancCount);
    if (core::IsFatal(next.status)) {
        Invalidate(h);
        return kInvalid;
    }
    const uint32_t rate = h->description->word[StreamDescription::kSampleRate];
    // The upmix is offered at 44100 and 48000 Hz only; at other rates the request falls back to 0,
    // and the frame is passed through.
    if (*request == kRequestUpmix && rate != 44100 && rate != 48000)
        *request = 0;
    if (next.status == cs::kSyncEof) {
        h->endOfStream = 1;
        // A plain stream has nothing left to deliver. With a spatial part the last frame still
        // sits in `carry`, so this call fetches the remaining ancillary bytes and delivers it; the
        // next call returns kEndOfStream.
        if (!h->spatial)
            return kEndOfStream;
        h->core->FetchAncillary(nextAnc, kAncillaryBytes, &next.ancCount);
    }
    const CallerOutput out{pcm,       pcmCapacity,       pcmCount,
                           request,   unityGain,         lfeAttenuation,
                           ancillary, ancillaryCapacity, ancillaryCount};
    return h->spatial ? DeliverSurround(h, next, out) : DeliverPlain(h, next, out);
}

// Tells the core that no more bytes follow. DecodeFrame can then be called without input until it
// returns kEndOfStream.
int SetEndOfInput(Handle* h) {
    if (!Valid(h))
        return kInvalid;
    if (core::IsFatal(h->core->SetEndOfInput())) {
        Invalidate(h);
        return kInvalid;
    }
    return kOk;
}

// Accepts invalidated and half-opened handles, since it checks only for null. It clears the
// caller's pointer, so a second call with the same pointer is harmless.
int Close(Handle** handle) {
    if (!handle || !*handle)
        return kOk;
    Handle* h = *handle;
    h->self = nullptr;
    bool ok = true;
    if (h->info)
        ok = h->info->Destroy() && ok;
    if (h->core)
        ok = h->core->Destroy() && ok;
    if (h->spatial)
        ok = h->spatial->Destroy() && ok;
    delete h;
    *handle = nullptr;
    return ok ? kOk : kInvalid;
}

char* LibraryInfo(char* out40) {
    if (!out40)
        return out40;
    // Two strings share the 40 bytes, at offsets 0 and 20; the zero fill terminates both. The
    // caller must provide the full 40 bytes.
    std::memset(out40, 0, 40);
    std::memcpy(out40, "2009-04-09", 10);
    std::memcpy(out40 + 20, "04.03.01", 8);
    return out40;
}

int GetDecodeCounters(Handle* h, DecodeCounters* out) {
    // With a null `out` the call merely tests whether the handle is valid.
    if (!out)
        return Valid(h) ? kOk : kInvalid;
    *out = DecodeCounters{};
    if (!Valid(h))
        return kInvalid;
    *out = h->counters;
    return kOk;
}

// Gives the words found by Init's scan; both are 0 when the scan was not requested or found no
// valid record.
int GetOriginalLength(Handle* h, uint32_t* delay, uint32_t* length) {
    if (!Valid(h))
        return kInvalid;
    if (delay)
        *delay = h->recordDelay;
    if (length)
        *length = h->recordLength;
    return kOk;
}

// Gives 1 when the stream begins with a frame that holds a VBR header and no audio, else 0. The
// count is also 0 before Init and for an invalid handle.
int GetHeaderFrames(Handle* h, uint32_t* frames) {
    if (frames)
        *frames = 0;
    if (!Valid(h))
        return kInvalid;
    if (frames && h->description)
        *frames = StartsWithHeaderFrame(h) ? 1 : 0;
    return kOk;
}

// Continues a plain stream from another position, where `delivered` says how much output counts as
// already given. Handles with a spatial part are refused and stay valid.
int Restart(Handle* h, uint32_t delivered) {
    if (!Valid(h))
        return kInvalid;
    if (h->spatial || !h->description)
        return kPartFailed;
    h->core->Reset();
    h->endOfStream = 0;
    h->dropHeaderFrame = 0;
    // Stops DecodeOne from passing the trim state to the core, which could otherwise replace the
    // record's words with data from mid-stream.
    h->lengthScanOpen = 0;
    h->counters = DecodeCounters{};
    if (h->trim) {
        mp3sdec::LengthTrimState& t = *h->trim;
        if (t.first) {
            // Nothing decoded yet: the record's words come from Init's scan.
            t.delay = h->recordDelay;
            t.length = h->recordLength;
        }
        // Away from the start no leading delay may be dropped again, so the first-output state is
        // closed.
        t.first = 0;
        t.dropCounter = 0;
        // Clamped to the record's length: with a length of 1000, a value of 1200 is stored as 1000
        // and marks the output as done, while 400 leaves 600 to deliver.
        t.delivered = std::min(delivered, t.length);
        t.done = t.delivered >= t.length ? 1 : 0;
    }
    return kOk;
}

int SetSurroundDelays(Handle* h, int msA, int msB) {
    if (!h || !h->spatial)
        return 0;
    return h->spatial->SetDelays(msA, msB);
}

uint32_t SeekPercent(Handle* h, float percent) {
    // The 0 for an invalid handle can't be told apart from a position at the very start.
    if (!Valid(h))
        return 0;
    return h->info->SeekPercent(percent);
}

int EndReached(Handle* h) {
    // Both must hold: the core has reached its end and DecodeFrame has met the end of the stream.
    if (!Valid(h) || !h->core->EndReached())
        return 0;
    return h->endOfStream;
}

// Returns the configured type, such as 8 for a stereo upmix or 16 for a mono downmix, and -1
// without a spatial part.
int SurroundParameter(Handle* h) {
    if (!Valid(h) || !h->spatial)
        return -1;
    return h->spatial->Info().configuredType;
}

int SetHeadphoneMode(Handle* h, int) {
    // No headphone renderer exists in this build.
    (void)h;
    // A refusal only: the handle is left untouched and can still decode.
    return kInvalid;
}

} // namespace mp3sdec::SurroundMp3Decoder
