#pragma once
#include "mp3core/FrameHeader.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace pylo::mp3senc {

// A frame header of the frames the core writes at `rate` Hz, for the sizes it gives.
inline mp3core::FrameHeader FrameHeaderForRate(uint32_t rate) {
    mp3core::FrameHeader header;
    header.version = mp3core::MpegVersionForSampleRate(rate);
    return header;
}

// What the encoder handle asks of the Layer III core.
struct CoreConfig {
    uint32_t outputRate = 0;
    uint32_t bitrate = 0; // bits per second, 0 in VBR
    unsigned inputChannels = 0;
    unsigned outputChannels = 0;
    float bandwidthHz = 0;
    bool vbr = false;
    float vbrLevel = 0; // the core's own VBR level (0 best .. 9)
    uint32_t ancillaryBitrate = 0;
    // Ancillary bytes of the lead frame, should the record need one.
    std::vector<uint8_t> leadAncillary;
};

struct CoreInfo {
    float bandwidthHz = 0;
    uint32_t delay = 0;     // samples from input to decoded output, lead frame included
    uint32_t leadDelay = 0; // the part of it that a lead frame adds
    uint32_t minOutputBuffer = 0;
    unsigned granulesPerBlock = 0;
};

// The Layer III encoder core behind the encoder handle: psychoacoustics,
// quantisation and the frame writer. It takes granules of 576 samples per channel,
// interleaved, at 16-bit scale, and gives out whole frames.
class Layer3EncoderCore {
  public:
    virtual ~Layer3EncoderCore() = default;

    virtual bool Open(const CoreConfig& config) = 0;
    virtual CoreInfo Info() const = 0;

    // The record goes into the first frame written; its byte offset from the first
    // output byte is known once that frame has been laid out.
    virtual void SetRecordPending() = 0;
    virtual bool RecordPending() const = 0;
    virtual uint32_t RecordOffset() const = 0;

    // One ancillary frame, placed whole behind the main data of a frame to come,
    // in order; false when it exceeds a frame's budget or too many are waiting.
    virtual bool AddPayload(const uint8_t* bytes, size_t count) = 0;
    // Ancillary frames still waiting.
    virtual size_t PayloadPending() const = 0;

    virtual bool EncodeGranule(const float* interleaved) = 0;
    // Encodes what the core still holds and finishes every frame.
    virtual bool Drain() = 0;
    // Finished frames in order; the caller takes them from the front.
    virtual std::deque<std::vector<uint8_t>>& Frames() = 0;
};

std::unique_ptr<Layer3EncoderCore> CreateLameCore();

} // namespace pylo::mp3senc
