#pragma once
#include <cstdint>

namespace mp3sdec {

// Configured types and frame types of the spatial decoder.
enum SpatialType : int {
    kTypeNotConfigured = 1,      // (frame) a surround frame arrived before any configuration
    kTypePassThrough = 2,        // input channels copied into the first output slots
    kTypeFallback = 4,           // (frame) configured, no usable side information: delayed input
    kTypeStereoUpmix = 8,        // 5.1 from a stereo downmix
    kTypeStereoUpmixFlagged = 9, // (frame) as 8, with an id-2 entry whose flag bit was 1
    kTypeMonoDownmix = 16,       // (configured) a mono downmix: recognised, passed through
};

// True for the frame types of a frame that was upmixed to 5.1.
constexpr bool IsUpmixedFrame(int frameType) {
    return frameType == kTypeStereoUpmix || frameType == kTypeStereoUpmixFlagged;
}

// True for the configured types whose output passes the delay line in front
// of the upmix, whether or not a frame is upmixed.
constexpr bool IsDelayedType(int configuredType) {
    return configuredType == kTypeStereoUpmix || configuredType == kTypeMonoDownmix;
}

// Samples per channel by which a configured decoder's output lags its input:
// the delay line in front of the upmix holds one granule.
constexpr uint32_t kSpatialLatency = 576;

struct SpatialDecoderInfo {
    uint32_t sampleRate = 0;
    uint32_t maxChannels = 0;
    int lastFrameType = 0;
    int configuredType = 0;
};

} // namespace mp3sdec
