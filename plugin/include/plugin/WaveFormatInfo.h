#pragma once
#include <cstdint>
#include <vector>

namespace pylo {

// How the samples of a wave file are coded.
enum WaveSampleEncoding : int32_t {
    kWaveEncodingUnknown = -1,
    kWaveEncodingPcm = 0,
    kWaveEncodingFloat = 1,
    kWaveEncodingMsAdpcm = 2,
    kWaveEncodingImaAdpcm = 3,
    kWaveEncodingALaw = 4,
    kWaveEncodingMuLaw = 5,
    kWaveEncodingGsm610 = 6,
    kWaveEncodingBFormatPcm = 7,
    kWaveEncodingBFormatFloat = 8,
};

// Format tags of the "fmt " chunk that the module names.
constexpr uint32_t kWaveTagPcm = 1;
constexpr uint32_t kWaveTagMsAdpcm = 2;
constexpr uint32_t kWaveTagFloat = 3;
constexpr uint32_t kWaveTagALaw = 6;
constexpr uint32_t kWaveTagMuLaw = 7;
constexpr uint32_t kWaveTagImaAdpcm = 0x11;
constexpr uint32_t kWaveTagGsm610 = 0x31;
constexpr uint32_t kWaveTagMpegLayer3 = 0x55;
constexpr uint32_t kWaveTagExtensible = 0xFFFE;

// The audio format of a wave file, as read from or written to its "fmt " chunk.
struct WaveFormatInfo {
    static constexpr int32_t kRead = 0;
    static constexpr int32_t kNoFmtChunk = 1;
    static constexpr int32_t kFmtChunkTooLarge = 2;
    static constexpr int32_t kNothingRead = 3;

    int32_t status = kNothingRead;
    uint32_t sampleRate = 0;
    int32_t channels = 0;
    uint32_t bytesPerSample = 0;
    uint32_t bitsPerSample = 0;
    WaveSampleEncoding encoding = kWaveEncodingUnknown;
    uint32_t formatTag = 0; // as stored; 0xFFFE for the extensible form
    uint32_t validBits = 0;
    std::vector<uint32_t> channelIds; // host channel identifiers (extensible form only)
    std::vector<uint8_t> extraBytes;  // the cbSize bytes after the 18-byte head
};

} // namespace pylo
