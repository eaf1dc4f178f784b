#pragma once
#include "SpatialDecoderInfo.h"
#include "mp3core/CoreStatus.h"
#include "mp3core/Mp3Core.h"
#include "mp3sdec/Mp3StreamInfo.h"

#include <cstdint>
#include <memory>

namespace mp3sdec {

// What the decoder handle needs from the parts it ties together. The real
// parts are adapters over the Layer III core, the stream information and the
// spatial decoder (DecoderPartsReal.cpp); tests give their own.

class CorePart {
  public:
    virtual ~CorePart() = default;
    // False when the core reported a failure while being torn down.
    virtual bool Destroy() { return true; }
    virtual void Reset() = 0;
    // Bytes taken into the core's input; a fatal status is a refusal.
    virtual uint32_t Feed(const uint8_t* bytes, int32_t count, int32_t* taken) = 0;
    virtual uint32_t SetEndOfInput() = 0;
    virtual bool EndReached() const = 0;
    // Decodes at most one frame: interleaved float PCM, the previous frame's
    // ancillary bytes, and while `args.lengthRequest` is set the
    // original-length record's delay and length.
    virtual uint32_t Decode(pylo::mp3core::Mp3CoreDecodeArgs& args) = 0;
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
    // What the parse found, or null before a successful parse.
    virtual const Mp3StreamInfoBlock* Info() const = 0;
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
    virtual SpatialDecoderInfo Info() const = 0;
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
