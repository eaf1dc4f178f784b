#pragma once
#include "SideInfoBitReader.h"
#include "SpatialDecoderInfo.h"
#include "SpatialParameterParser.h"
#include "UpmixSynthesis.h"

#include "mp3ssyntax/SpatialHeader.h"

#include "pylo/dsp/FloatFifo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace mp3sdec {

// The decoder side of surround MP3: for each decoded MP3 frame it finds the
// surround frame in the frame's ancillary bytes, cuts it out of the bytes
// handed back, follows the spatial header and turns the stereo frame into six
// channels (left, right, centre, low-frequency, left surround, right
// surround), or passes the input channels through when there is no usable
// side information.
class SpatialDecoder {
  public:
    enum Result : int { kOk = 0, kNoMemory = 1, kOutputTooSmall = 1, kNoState = 2, kNotFound = 3 };

    // 0 with a new decoder in `out`; 1 when memory runs out (out stays null).
    static int Create(std::unique_ptr<SpatialDecoder>& out, uint32_t maxChannels);
    // 0 and the decoder freed; 2 when there is none.
    static int Destroy(std::unique_ptr<SpatialDecoder>& state);

    // Searches `count` ancillary bytes for the first valid surround frame and
    // loads its payload. With both out pointers, the bytes without the frame
    // (all bytes when none is found) are copied to `out`, clipped to
    // `outCapacity`, and `*outCount` says how many. 0 found; 3 not found or
    // `count` at most 4 (then nothing is copied and `*outCount` is not
    // written).
    int FindSurroundFrame(const uint8_t* bytes, size_t count, uint8_t* out, size_t outCapacity,
                          size_t* outCount);

    // Reads the frame head of the payload just found: keep flag, header.
    // 0; 3 when the header is invalid or no fresh payload is loaded.
    int Configure(uint32_t sampleRate, uint32_t inputChannels);

    // One MP3 frame: `inputCount` interleaved samples of the input channels
    // and the frame's ancillary bytes in; `*outCount` interleaved samples of
    // maxChannels channels out, and the ancillary bytes without the surround
    // frame. outputType kTypeStereoUpmix asks for the upmix, kTypePassThrough
    // for pass-through. 0; 1 when
    // the output does not fit (`*outCount` 0).
    int DecodeFrame(const float* input, size_t inputCount, const uint8_t* ancillary,
                    size_t ancillaryCount, float* output, size_t outputCapacity, size_t* outCount,
                    int outputType, bool unityGain, bool attenuateLowFrequency,
                    uint8_t* ancillaryOut, size_t ancillaryOutCapacity, size_t* ancillaryOutCount);

    SpatialDecoderInfo GetInfo() const;
    // Surround delays in ms, handed to the synthesis when one is set up.
    int SetDelays(uint32_t leftMs, uint32_t rightMs);

    const mp3s::SpatialHeader& Header() const { return header_; }

  private:
    explicit SpatialDecoder(uint32_t maxChannels);
    bool Configured() const { return IsDelayedType(configured_); }
    bool SetUp();
    bool DecodeSideInfo(const float* input, bool unityGain, bool attenuateLowFrequency);
    bool WalkEntries(const float* input, float gain, bool& stopped);
    void Delay(const float* input, size_t frames);
    void PassThrough(const float* input, size_t frames, float* output) const;

    uint32_t maxChannels_;
    uint32_t sampleRate_ = 0;
    uint32_t inputChannels_ = 0;
    int configured_ = kTypeNotConfigured;
    int lastFrameType_ = 0;
    bool switched_ = false;
    int extensionFlag_ = -1;
    mp3s::SpatialHeader header_;
    SideInfoBitReader reader_;
    SpatialParameterParser parser_;
    std::unique_ptr<UpmixSynthesis> synthesis_;
    std::unique_ptr<pylo::dsp::FloatFifo> delayLine_;
    uint32_t delayLineChannels_ = 0;
    std::vector<float> delayed_;
    std::vector<float> upmix_;
};

} // namespace mp3sdec
