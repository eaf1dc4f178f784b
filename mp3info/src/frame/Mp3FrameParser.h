#pragma once
#include "sbr/SbrConfig.h"
#include "sbr/SbrPayload.h"

#include "mp3core/FrameSynchroniser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mp3info {

struct SbrDecoder;

// What the parser reports for the last frame.
struct FrameParserInfo {
    uint32_t layer = 0;
    uint32_t version = 0; // 0 MPEG-1, 1 MPEG-2, 2 MPEG 2.5
    uint32_t bitrate = 0;
    uint32_t bitrateIndex = 0;
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t outputChannels = 0;
    uint32_t outputSampleRate = 0;
    uint32_t outputSampleRate2 = 0;
    uint32_t bitsPerSample = 0;
    uint32_t frameBits = 0;
    float frameMs = 0.0f;
    uint32_t crcOrSideInfoFailed = 0; // status 0x41010001
    uint32_t mainDataMissing = 0;     // status 0x41010002
    uint32_t sbrActive = 0;           // mp3PRO
};

struct Mp3FrameParserOptions {
    int32_t outputRateShift = 0; // option 1
    int32_t monoOutput = 0;      // option 2
    int32_t unused3 = 0;
    int32_t skipCrc = 0; // option 4
    int32_t unused5 = 0;
    int32_t unused6 = 0;
};

class Mp3FrameParserBase {
  public:
    // Frees the object.
    virtual void Release() = 0;
    virtual void Reset() = 0;
    virtual uint32_t DecodeFrame(void* output, size_t outputBytes, size_t* outputCount,
                                 int32_t extra1, int32_t extra2) = 0;
    virtual const FrameParserInfo* GetInfo() const = 0;
    virtual size_t Feed(const uint8_t* bytes, size_t count) = 0;
    virtual size_t FreeBytes() const = 0;
    virtual size_t BytesAvailable() const = 0;
    virtual void SetEndOfInput() = 0;
    virtual int IsEndOfStream() const = 0;

  protected:
    virtual ~Mp3FrameParserBase() = default;
};

// Walks Layer III frames without decoding audio: header, side information and
// main data are skipped by their sizes, the ancillary data is searched for an
// SBR payload, and the first frame decides whether mp3PRO SBR is active.
class Mp3FrameParser final : public Mp3FrameParserBase {
  public:
    static constexpr size_t kRingBytes = 8192;
    static constexpr size_t kReservoirBytes = 2048;

    // Null when memory runs out.
    static Mp3FrameParser* Create(const Mp3FrameParserOptions& options);

    void Release() override;
    void Reset() override;
    uint32_t DecodeFrame(void* output, size_t outputBytes, size_t* outputCount, int32_t extra1,
                         int32_t extra2) override;
    const FrameParserInfo* GetInfo() const override { return &info_; }
    size_t Feed(const uint8_t* bytes, size_t count) override;
    size_t FreeBytes() const override { return kRingBytes - UnreadBytes(); }
    size_t BytesAvailable() const override { return UnreadBytes(); }
    void SetEndOfInput() override { endOfInput_ = true; }
    int IsEndOfStream() const override { return endOfStream_ ? 1 : 0; }

    // Bits the synchroniser skipped before the last frame it found.
    size_t SkippedBits() const { return skippedBits_; }

  private:
    explicit Mp3FrameParser(const Mp3FrameParserOptions& options);
    ~Mp3FrameParser() override;

    size_t UnreadBytes() const { return end_ - position_ / 8; }
    uint32_t RunFrameLayer(const pylo::mp3core::FrameHeader& header);
    void AppendMainData(size_t fromBit, size_t bytes);
    void UpdateSbrState(const pylo::mp3core::FrameHeader& header);
    void RunSbr(uint32_t& status);
    void CopyHeader(const pylo::mp3core::FrameHeader& header, uint32_t status);

    Mp3FrameParserOptions options_;
    FrameParserInfo info_;
    std::array<uint8_t, kRingBytes> ring_{};
    size_t end_ = 0;      // bytes written
    size_t position_ = 0; // read position in bits
    bool endOfInput_ = false;
    pylo::mp3core::FrameSynchroniser sync_;
    size_t skippedBits_ = 0;
    std::vector<uint8_t> reservoir_;
    uint8_t payload_[kSbrPayloadCapacity] = {};
    size_t payloadBytes_ = 0;
    bool firstFrame_ = true;
    bool endOfStream_ = false;
    bool sbrActive_ = false;
    int inactiveParses_ = 0;
    SbrConfig sbrConfig_;
    SbrDecoder* sbr_ = nullptr;
};

} // namespace mp3info
