#pragma once
#include <cstdint>
#include <memory>

namespace mp3sdec {

// What the decoder handle needs from the parts it ties together. The real
// parts are adapters over the Layer III core, the stream information and the
// spatial decoder (DecoderPartsReal.cpp); tests give their own.

// Status words of the Layer III core the handle acts upon.
namespace corestatus {
constexpr uint32_t kMainDataMissing = 0x41010002u;
constexpr uint32_t kSyncLost = 0x81010002u;
constexpr uint32_t kSyncEof = 0x81010004u;
inline bool IsFatal(uint32_t status) {
    return (status >> 30) == 3;
}
} // namespace corestatus

class CorePart {
  public:
    virtual ~CorePart() = default;
    // False when the core reported a failure while being torn down.
    virtual bool Destroy() { return true; }
    virtual void Reset() = 0;
    // Bytes taken into the core's input; a status with the top bits 11 is a refusal.
    virtual uint32_t Feed(const uint8_t* bytes, int32_t count, int32_t* taken) = 0;
    virtual uint32_t SetEndOfInput() = 0;
    virtual bool EndReached() const = 0;
    // Decodes at most one frame: interleaved float PCM (`*pcmBytes`), the
    // previous frame's ancillary bytes, and while `lengthRequest` is 1 the
    // original-length record's delay and length.
    virtual uint32_t Decode(float* pcm, int32_t pcmCapacityBytes, int32_t* pcmBytes,
                            uint8_t* ancillary, int32_t ancillaryCapacity, int32_t* ancillaryCount,
                            int lengthRequest, uint32_t* delay, uint32_t* length) = 0;
    // Bitrate (bits per second, 0 before the first frame) and channels of the last frame.
    virtual uint32_t LastBitrate() const = 0;
    virtual uint32_t LastChannels() const = 0;
    // Every whole byte still buffered in the reservoir.
    virtual void FetchAncillary(uint8_t* out, int32_t capacity, int32_t* count) = 0;
};

class StreamInfoPart {
  public:
    virtual ~StreamInfoPart() = default;
    virtual bool Destroy() { return true; }
    virtual bool Parse(const uint8_t* bytes, uint32_t size, uint32_t streamLength) = 0;
    // The seven-word block, or null before a successful parse.
    virtual const uint32_t* Block() const = 0;
    // Bit offset of the first frame in the parsed bytes, -1 when unknown.
    virtual int32_t FirstFrameBitOffset() const { return -1; }
    virtual uint32_t SeekPercent(float percent) = 0;
};

class SpatialPart {
  public:
    virtual ~SpatialPart() = default;
    virtual bool Destroy() { return true; }
    virtual int FindSurroundFrame(const uint8_t* bytes, int32_t count) = 0;
    virtual int Configure(uint32_t sampleRate, uint32_t channels) = 0;
    // {sample rate, maximum channels, last frame type, configured type}
    virtual void GetInfo(uint32_t out[4]) = 0;
    virtual int SetDelays(int msA, int msB) = 0;
    virtual int DecodeFrame(const float* in, int32_t inSamples, const uint8_t* ancillary,
                            int32_t ancillaryCount, float* out, int32_t outCapacity,
                            int32_t* outCount, int outputType, int unityGain, int lfeAttenuation,
                            uint8_t* ancillaryOut, int32_t ancillaryOutCapacity,
                            int32_t* ancillaryOutCount) = 0;
};

// Creates the parts of one handle; null for a part that could not be created.
class DecoderPartsFactory {
  public:
    virtual ~DecoderPartsFactory() = default;
    virtual std::unique_ptr<CorePart> MakeCore() = 0;
    virtual std::unique_ptr<StreamInfoPart> MakeStreamInfo() = 0;
    virtual std::unique_ptr<SpatialPart> MakeSpatial(int maxChannels) = 0;
};

// The real parts.
class RealDecoderParts : public DecoderPartsFactory {
  public:
    std::unique_ptr<CorePart> MakeCore() override;
    std::unique_ptr<StreamInfoPart> MakeStreamInfo() override;
    std::unique_ptr<SpatialPart> MakeSpatial(int maxChannels) override;
};

} // namespace mp3sdec

namespace mp3sdec::SurroundMp3Decoder {
struct Handle;
// Open with the given parts (Open uses the real ones).
int OpenWithParts(Handle** outHandle, int mode, mp3sdec::DecoderPartsFactory& parts);
} // namespace mp3sdec::SurroundMp3Decoder
