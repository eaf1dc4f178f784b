#pragma once
#include "mp3sdec/Mp3WaveFormat.h"
#include "mp3sdec/VbrHeaders.h"

#include <cstddef>
#include <cstdint>

namespace mp3sdec {

// What the stream information reports.
struct Mp3StreamInfoBlock {
    uint32_t bitrate = 0;    // average, bits per second
    uint32_t channels = 0;   // 1 or 2
    uint32_t sampleRate = 0; // Hz
    uint32_t durationMs = 0; // 0 when unknown
    uint32_t vbr = 0;        // the bitrate varies or a VBR header was found
    uint32_t vbrHeader = 0;  // a VBRI or Xing header was found
    uint32_t seekable = 0;   // byte offsets by table or by constant bitrate
};

class Mp3StreamInfoBase {
  public:
    // Destroys and frees the object.
    virtual void Destroy() = 0;
    virtual bool Parse(const uint8_t* bytes, size_t size, uint32_t streamLength) = 0;
    virtual const Mp3StreamInfoBlock* Info() const = 0;
    virtual uint32_t PositionForPercent(float percent) const = 0;
    virtual uint32_t PositionForTime(uint32_t timeMs) const = 0;

  protected:
    virtual ~Mp3StreamInfoBase() = default;
};

// First-frame and VBR-header information of an MP3 stream, from its first bytes.
class Mp3StreamInfo final : public Mp3StreamInfoBase {
  public:
    Mp3StreamInfo() = default;

    void Destroy() override;
    // `bytes` is a power-of-two sized buffer (at most 65,536) holding the start
    // of the audio data, `streamLength` the audio data's length (0 unknown).
    bool Parse(const uint8_t* bytes, size_t size, uint32_t streamLength) override;
    const Mp3StreamInfoBlock* Info() const override { return &block_; }
    uint32_t PositionForPercent(float percent) const override;
    uint32_t PositionForTime(uint32_t timeMs) const override;

    const Mp3WaveFormat& WaveFormat() const { return record_; }
    int32_t FirstFrameBitOffset() const { return firstFrameBit_; }
    uint32_t StreamLength() const { return streamLength_; }
    bool VbriFound() const { return vbriFound_; }
    bool XingFound() const { return xingFound_; }
    const VbriHeader& Vbri() const { return vbri_; }
    const XingHeader& Xing() const { return xing_; }

  private:
    ~Mp3StreamInfo() override = default;
    bool ApplyVbri(const uint8_t* frame, size_t length, float frameMs);
    bool ApplyXing(const uint8_t* frame, size_t length, float frameMs);
    bool XingTableUsable() const;
    float FrameMs() const;

    bool vbriFound_ = false;
    bool xingFound_ = false;
    Mp3StreamInfoBlock block_;
    Mp3WaveFormat record_;
    uint32_t streamLength_ = 0;
    int32_t firstFrameBit_ = -1;
    VbriHeader vbri_;
    XingHeader xing_;
};

// The C handle: the tag "Mp3I" and the object.
struct Mp3StreamInfoHandle {
    char tag[4];
    Mp3StreamInfoBase* object;
};

// Status words of mp3core/CoreStatus.h: kOk, kBadParameter, kNoMemory,
// kInvalidHandle.
uint32_t Mp3StreamInfoCreate(Mp3StreamInfoHandle** out);
uint32_t Mp3StreamInfoDestroy(Mp3StreamInfoHandle* handle);
// 1 when the parse succeeded, else 0 (also for an invalid handle).
int Mp3StreamInfoParse(Mp3StreamInfoHandle* handle, const uint8_t* bytes, size_t size,
                       uint32_t streamLength);
// Null for an invalid handle.
const Mp3StreamInfoBlock* Mp3StreamInfoGetInfo(Mp3StreamInfoHandle* handle);
uint32_t Mp3StreamInfoSeekPercent(Mp3StreamInfoHandle* handle, float percent);
uint32_t Mp3StreamInfoSeekTime(Mp3StreamInfoHandle* handle, uint32_t timeMs);
// The object alone, without a handle (null without memory).
Mp3StreamInfo* Mp3StreamInfoCreateBare();
// The object behind a valid handle, else null.
Mp3StreamInfoBase* Mp3StreamInfoFromHandle(Mp3StreamInfoHandle* handle);

} // namespace mp3sdec
