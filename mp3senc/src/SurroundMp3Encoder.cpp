#include "mp3senc/SurroundMp3Encoder.h"

#include "EncoderConfigTable.h"
#include "Layer3EncoderCore.h"
#include "OriginalLengthRecord.h"
#include "SpatialAnalysis.h"
#include "SpatialEncoder.h"
#include "VbrFrameCollector.h"
#include "ZeroedSurroundFrame.h"
#include "mp3ssyntax/SurroundFrame.h"
#include "pylo/dsp/SampleRateConverter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace pylo::mp3senc {

struct SurroundMp3EncoderHandle {
    std::unique_ptr<Layer3EncoderCore> core;
    CoreInfo coreInfo;
    CoreConfig coreConfig;
    std::unique_ptr<dsp::SampleRateConverter> converter;
    uint32_t inputRate = 0;
    uint32_t channels = 0;
    uint32_t blockLength = 0;
    uint32_t blockFill = 0;
    int64_t flushState = 0; // 0 normal, > 0 zero samples still to feed, < 0 draining
    std::vector<float> block;
    std::vector<float> converted; // converter output not yet given to the core
    // 5.1: the spatial encoder between the converter and the core, the converted
    // six channels not yet a whole frame, and its scratch output.
    std::unique_ptr<SpatialEncoder> spatial;
    std::vector<float> spatialInput;
    std::vector<float> downmix;
    std::vector<uint8_t> surroundFrame;
    bool lengthCounting = false;
    uint32_t inputFrames = 0;
    bool inputOverflow = false;
    double ratio = 1.0; // input rate / output rate
    std::unique_ptr<VbrFrameCollector> collector;
    bool started = false; // samples or a flush have been given
    bool drained = false;
    SurroundMp3EncoderHandle* self = nullptr;
};

namespace SurroundMp3Encoder {
namespace {

constexpr float kInputScale = 32768.0f;
// Input is kept within 60 dB above full scale: far beyond any real signal, and
// inside what the core can quantise (it aborts on non-finite or far larger values).
constexpr float kInputLimit = 1000.0f * kInputScale;
constexpr unsigned kGranule = 576;
// 5.1 goes through the spatial encoder one MP3 frame at a time.
constexpr unsigned kSpatialFrame = 2 * kSpatialBlockLength;
// Ancillary bitrate of the side information per Hz of output rate: 89 bytes per
// 1,152-sample frame at 44,100 and 48,000 Hz.
constexpr double kSideInfoBitsPerSample = 0.6180556;
// The longest surround frame the length field allows.
constexpr size_t kMaxSurroundFrameBytes = mp3s::kSurroundHeadBytes + mp3s::kMaxSurroundPayload;

using Handle = SurroundMp3EncoderHandle;

bool Valid(const Handle* h) {
    return h && h->self == h;
}

uint32_t TotalDelay(const Handle& h) {
    const CoreInfo info = h.core->Info();
    return info.delay + static_cast<uint32_t>(h.converter->Delay() + 0.5) +
           (h.spatial ? h.spatial->Delay() : 0);
}

// Every whole frame of converted 5.1 becomes a downmix for the core and one
// surround frame for the frame writer.
bool EncodeSpatialFrames(Handle& h) {
    const size_t frame = size_t{kSpatialFrame} * kSpatialChannels;
    size_t used = 0;
    for (; used + frame <= h.spatialInput.size(); used += frame) {
        size_t frameLength = 0, downmixCount = 0;
        const uint32_t rate = h.coreConfig.outputRate;
        if (!h.spatial->EncodeFrame(
                &h.spatialInput[used], frame, rate, kSpatialChannels, kSpatialDownmixChannels, 0,
                h.coreInfo.delay - h.coreInfo.leadDelay, h.surroundFrame.data(),
                h.surroundFrame.size(), &frameLength, h.downmix.data(), &downmixCount) ||
            downmixCount > h.downmix.size() || frameLength > h.surroundFrame.size() ||
            !h.core->AddPayload(h.surroundFrame.data(), frameLength))
            return false;
        h.converted.insert(h.converted.end(), h.downmix.begin(), h.downmix.begin() + downmixCount);
    }
    h.spatialInput.erase(h.spatialInput.begin(), h.spatialInput.begin() + used);
    return true;
}

// Whole frames from the core's queue, as many as fit; each passes the collector.
void Emit(Handle& h, uint32_t capacity, uint8_t* output, uint32_t& produced) {
    auto& frames = h.core->Frames();
    while (!frames.empty() && frames.front().size() <= capacity - produced) {
        const auto& f = frames.front();
        std::memcpy(output + produced, f.data(), f.size());
        if (h.collector && h.collector->Feed(f.data(), f.size()) == 0)
            std::fputs("Processing Header failed!\n", stderr);
        produced += static_cast<uint32_t>(f.size());
        frames.pop_front();
    }
}

bool EncodeGranules(Handle& h) {
    const size_t granule = kGranule * h.coreConfig.inputChannels;
    size_t used = 0;
    for (; used + granule <= h.converted.size(); used += granule)
        if (!h.core->EncodeGranule(&h.converted[used]))
            return false;
    h.converted.erase(h.converted.begin(), h.converted.begin() + used);
    return true;
}

bool ProcessBlock(Handle& h) {
    for (auto& v : h.block)
        v = std::isnan(v) ? 0.0f : std::clamp(v * kInputScale, -kInputLimit, kInputLimit);
    if (!h.spatial)
        return h.converter->Process(h.block.data(), h.blockLength / h.channels, h.converted) &&
               EncodeGranules(h);
    return h.converter->Process(h.block.data(), h.blockLength / h.channels, h.spatialInput) &&
           EncodeSpatialFrames(h) && EncodeGranules(h);
}

// The converter's tail and a last partial granule (zero-padded) go to the core,
// which then finishes every frame.
bool DrainCore(Handle& h) {
    if (h.drained)
        return true;
    h.drained = true;
    if (!h.converter->Flush(h.spatial ? h.spatialInput : h.converted))
        return false;
    if (h.spatial) {
        const size_t frame = size_t{kSpatialFrame} * kSpatialChannels;
        if (h.spatialInput.size() % frame)
            h.spatialInput.resize((h.spatialInput.size() / frame + 1) * frame, 0.0f);
        if (!EncodeSpatialFrames(h))
            return false;
    }
    const size_t granule = kGranule * h.coreConfig.inputChannels;
    if (h.converted.size() % granule)
        h.converted.resize((h.converted.size() / granule + 1) * granule, 0.0f);
    return EncodeGranules(h) && h.core->Drain();
}

void Count(Handle& h, uint32_t values) {
    if (!h.lengthCounting || h.inputOverflow)
        return;
    const uint64_t sum = uint64_t{h.inputFrames} + values / h.channels;
    if (sum >= 0xFFFFFFFFu)
        h.inputOverflow = true;
    else
        h.inputFrames = static_cast<uint32_t>(sum);
}

void StartFlush(Handle& h) {
    const uint32_t zeros = h.blockLength - h.blockFill;
    std::fill(h.block.begin() + h.blockFill, h.block.end(), 0.0f);
    h.blockFill = 0;
    const int64_t left = (int64_t{TotalDelay(h)} - zeros / h.channels) * h.channels;
    h.flushState = left > 0 ? left : -1;
}

void ContinueFlush(Handle& h) {
    std::fill(h.block.begin(), h.block.end(), 0.0f);
    h.flushState -= h.blockLength;
    if (h.flushState <= 0)
        h.flushState = -1;
}

bool OpenSpatial(Handle& h, uint32_t outputRate) {
    if ((outputRate != 44100 && outputRate != 48000) || SpatialEncoder::Create(h.spatial) != 0)
        return false;
    h.downmix.resize(size_t{kSpatialFrame} * kSpatialDownmixChannels);
    h.surroundFrame.resize(kMaxSurroundFrameBytes);
    return true;
}

} // namespace

int Open(Handle** out, uint32_t inputRate, uint32_t bitrate, uint32_t channels, int rateMode,
         int quality) {
    if (!out)
        return 2;
    *out = nullptr;
    if (channels != 1 && channels != 2 && channels != 6)
        return 2;
    if ((bitrate != 0 && quality != 0) || (quality == 5 && channels == 6) || inputRate == 0 ||
        inputRate > kHighestInputRate)
        return 2;
    const bool vbr = quality != 0;
    const EncoderConfigRow* row =
        FindEncoderConfigRow(channels, vbr ? VbrRowBitrate(quality, channels, bitrate) : bitrate);
    if (!row)
        return 2;
    const uint32_t outputRate = ChooseOutputRate(*row, inputRate, rateMode);
    if (outputRate == 0)
        return 2;
    const uint32_t bandwidth = ChooseBandwidth(*row, outputRate, inputRate);

    std::unique_ptr<Handle> h(new (std::nothrow) Handle());
    if (!h)
        return 1;
    h->inputRate = inputRate;
    h->channels = channels;
    const unsigned granules = FrameHeaderForRate(outputRate).Granules();
    dsp::ResamplerParams params{static_cast<float>(bandwidth), 0.1f * bandwidth, 75.0f};
    h->converter =
        dsp::SampleRateConverter::Create(outputRate != inputRate ? &params : nullptr, inputRate,
                                         outputRate, channels, channels * kGranule * granules);
    if (!h->converter)
        return 2; // a block of no samples: the input rate is far too low
    h->blockLength = static_cast<uint32_t>(h->converter->BlockLength());
    if (outputRate != inputRate)
        h->ratio = static_cast<double>(inputRate) / outputRate;
    if (channels == 6 && !OpenSpatial(*h, outputRate))
        return 3;

    h->core = CreateLameCore();
    CoreConfig& c = h->coreConfig;
    c.outputRate = outputRate;
    c.bitrate = vbr ? 0 : bitrate;
    c.inputChannels = std::min(channels, 2u);
    c.outputChannels = channels > 2 ? 2 : channels;
    c.bandwidthHz = static_cast<float>(bandwidth);
    c.vbr = vbr;
    c.vbrLevel = CoreVbrLevel(quality);
    if (h->spatial) {
        c.ancillaryBitrate = static_cast<uint32_t>(std::ceil(outputRate * kSideInfoBitsPerSample));
        c.leadAncillary = ZeroedSurroundFrame();
    }
    if (vbr)
        h->collector = std::make_unique<VbrFrameCollector>();
    h->self = h.get();
    *out = h.release();
    return 0;
}

int Setup(Handle* h, uint32_t* samplesPerCall) {
    if (!Valid(h) || !samplesPerCall)
        return 2;
    if (!h->core->Open(h->coreConfig)) {
        Close(h);
        return 2;
    }
    h->coreInfo = h->core->Info();
    // The spatial encoder aligns to the core's own delay; a lead frame, decided
    // later, delays downmix and side information alike.
    if (h->spatial &&
        h->spatial->Configure(h->coreConfig.outputRate, kSpatialChannels, kSpatialDownmixChannels,
                              h->coreInfo.delay - h->coreInfo.leadDelay, 0) != 1) {
        Close(h);
        return 3;
    }
    if (h->lengthCounting)
        h->core->SetRecordPending(); // asked for before the core was open
    *samplesPerCall = h->blockLength;
    h->block.assign(h->blockLength, 0.0f);
    h->blockFill = 0;
    h->flushState = 0;
    return 0;
}

EncoderInfo* GetInfo(EncoderInfo* out, Handle* h) {
    if (!out || !Valid(h) || h->block.empty())
        return out;
    const CoreInfo info = h->core->Info();
    out->bandwidthHz = info.bandwidthHz;
    out->outputRate = h->coreConfig.outputRate;
    out->totalDelay = TotalDelay(*h);
    out->channels = h->channels; // six with the spatial encoder
    out->coreOutputChannels = h->coreConfig.outputChannels;
    out->minOutputBuffer = info.minOutputBuffer;
    return out;
}

int Encode(Handle* h, const float* input, uint32_t* count, uint32_t* wanted, uint32_t capacity,
           uint8_t* output, uint32_t* produced) {
    if (!Valid(h) || h->block.empty() || !count || !wanted || !produced || (capacity && !output))
        return 4;
    *produced = 0;
    h->started = true;
    Emit(*h, capacity, output, *produced); // frames held back by the last call
    if (h->flushState == 0 && *count > 0) {
        if (!input)
            return 4;
        const uint32_t n = std::min(*count, h->blockLength - h->blockFill);
        std::copy(input, input + n, h->block.begin() + h->blockFill);
        Count(*h, n);
        h->blockFill += n;
        *count -= n;
        if (h->blockFill < h->blockLength) {
            *wanted = h->blockLength - h->blockFill;
            return 0;
        }
        h->blockFill = 0;
        if (!ProcessBlock(*h))
            return 4;
        Emit(*h, capacity, output, *produced);
        *wanted = h->blockLength - h->blockFill;
        return 0;
    }
    // Flush: zero blocks until bytes come out or the zeros are all in, then drain.
    while (h->flushState >= 0 && *produced == 0 && h->core->Frames().empty()) {
        if (h->flushState == 0)
            StartFlush(*h);
        else
            ContinueFlush(*h);
        if (!ProcessBlock(*h))
            return 4;
    }
    if (h->flushState < 0 && !DrainCore(*h))
        return 4;
    Emit(*h, capacity, output, *produced);
    *wanted = h->blockLength - h->blockFill;
    return 0;
}

// The record belongs in the first frame, so it can only be asked for before any
// samples have been given.
int EnableOriginalLength(Handle* h, int on) {
    if (!Valid(h) || (on != 0 && on != 1) || (on == 1 && h->started && !h->lengthCounting))
        return 4;
    if (on == 1 && !h->lengthCounting) {
        h->lengthCounting = true;
        if (!h->block.empty()) // otherwise Setup passes it on to the core
            h->core->SetRecordPending();
    }
    return 0;
}

int GetOriginalLengthPatch(Handle* h, OriginalLengthPatch** patch) {
    if (!patch)
        return 4;
    *patch = nullptr;
    if (!Valid(h) || !h->lengthCounting || h->block.empty() || h->core->RecordPending())
        return 4;
    std::unique_ptr<OriginalLengthPatch> p(new (std::nothrow) OriginalLengthPatch());
    if (!p)
        return 4;
    p->offset = h->core->RecordOffset();
    // The reader drops the block its upmix adds to all six channels on its own.
    p->delay = TotalDelay(*h) - (h->spatial ? kSpatialBlockLength : 0);
    p->length = OriginalLengthAtOutputRate(h->inputFrames, h->inputOverflow, h->ratio);
    const OriginalLengthRecord r = BuildOriginalLengthRecord(p->delay, p->length);
    std::copy(r.begin(), r.end(), p->bytes);
    *patch = p.release();
    return 0;
}

int PatchSize(uint32_t* size) {
    if (!size)
        return 4;
    *size = kOriginalLengthRecordSize;
    return 0;
}

int PatchOffset(const OriginalLengthPatch* patch, uint32_t* offset) {
    if (!patch || !offset)
        return 4;
    *offset = patch->offset;
    return 0;
}

int PatchBytes(const OriginalLengthPatch* patch, const uint8_t** bytes) {
    if (patch && bytes)
        *bytes = patch->bytes;
    return 0;
}

void FreePatch(OriginalLengthPatch* patch) {
    delete patch;
}

int Close(Handle* h) {
    if (!Valid(h))
        return 0;
    h->self = nullptr;
    delete h;
    return 0;
}

} // namespace SurroundMp3Encoder
} // namespace pylo::mp3senc
