#pragma once
#include "sbr/SbrBandTables.h"
#include "sbr/SbrConfig.h"
#include "sbr/SbrFrameData.h"
#include "sbr/SbrPatches.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mp3info {

// What the frame parser hands over for one frame: at most one element.
struct SbrElementList {
    static constexpr int kMaxPayload = 1024;
    int32_t count = 0;
    int32_t channelMode = 0; // 2 for a two-channel frame, else 0
    int32_t elementId = 12;  // 13 when the element carries a header
    int32_t payloadBytes = 0;
    uint8_t payload[kMaxPayload] = {};
};

// A QMF bank as far as its set-up goes: nothing here synthesises audio.
struct SbrQmfBank {
    int32_t bands = 0;
    int32_t taps = 0;
    int32_t timeSlots = 0;
    float gain = 1.0f;
    float gain2 = 1.0f;
    std::vector<float> state;
};

struct SbrChannelDecoder {
    int32_t mode = 0;
    int32_t coreSamples = 0;
    int32_t analysisSamples = 0; // 2 x core samples / t
    int32_t outputSamples = 0;
    int32_t coreRate = 0;
    int32_t outputRate = 0;
    bool valid = false; // tables built from a received header
    SbrQmfBank analysis;
    SbrQmfBank synthesis;
    SbrBandTables tables;
    SbrPatches patches;
};

struct SbrChannelSlot {
    int32_t coreRate = 0;
    int32_t coreSamples = 0;
    int32_t headerState = 0; // 0 none yet, 2 received, 1 tables failed to rebuild
    SbrFrameData frame;
    int32_t patchField = 0; // 3-bit field last used for the patches
    std::unique_ptr<SbrChannelDecoder> decoder;
};

enum SbrParseError : int {
    kSbrOk = 0,
    kSbrBadChannelMode = 11,
    kSbrTablesFailed = 12,
    kSbrNoValidHeader = 13,
};

// The SBR state of one low-rate stream: configuration and two channel slots.
struct SbrDecoder {
    SbrConfig config;
    SbrChannelSlot slots[2];

    // Null for a core rate above 24,000 Hz, on a failed set-up or without memory.
    static SbrDecoder* Create(int32_t coreRate, int32_t coreSamples, const SbrConfig& config);
    static void Destroy(SbrDecoder* decoder);
    static double OutputRateFactor(const SbrDecoder* decoder);
    static int32_t OutputChannels(const SbrDecoder* decoder, int32_t coreChannels);
    static int ParseFrame(SbrDecoder* decoder, const SbrElementList& list);
    // An empty list records a frame without SBR data and succeeds.
    static int DecodeFrame(SbrDecoder* decoder, const SbrElementList& list, void* work,
                           int32_t coreChannels);
};

int SbrRebuildTables(SbrChannelDecoder& decoder, SbrFrameData& frame);
// Redoes the patches with a new 3-bit field.
int SbrRebuildPatches(SbrChannelDecoder& decoder, const SbrConfig& config, int32_t extraField);

} // namespace mp3info
