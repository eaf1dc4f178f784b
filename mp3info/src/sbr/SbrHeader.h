#pragma once
#include <cstdint>

namespace mp3info {

enum SbrHeaderStatus : int32_t {
    kSbrHeaderUnchanged = 0,
    kSbrHeaderChanged = 1,  // the band tables must be rebuilt
    kSbrHeaderRejected = 2, // the previous header was kept
    kSbrHeaderNone = 3,     // no valid header
};

// The SBR header of one channel slot; fields not transmitted keep their values.
struct SbrHeader {
    int32_t status = kSbrHeaderNone;
    int32_t masterChanged = 1; // start, stop, frequency scale or alter scale changed
    int32_t rejected = 0;
    int32_t version = 0;
    int32_t notTransmitted = 1;
    int32_t rateMode = 1;    // 1: output at twice the core rate
    int32_t channelMode = 0; // 0 unknown, 1 single, 2 pair, 3 single with two outputs
    int32_t ampResolution = 1;
    int32_t startFrequency = 5;
    int32_t stopFrequency = 0;
    int32_t crossoverBand = 0;
    int32_t frequencyScale = 2;
    int32_t alterScale = 1;
    int32_t noiseBands = 2;
    int32_t noiseFloorBands = 0; // set when the tables are built
    int32_t extraFieldFlag = 0;
    int32_t limiterBands = 2;
    int32_t limiterGains = 2;
    int32_t interpolatedFrequency = 1;
    int32_t smoothingMode = 1;
    int32_t singleChannelField = 2;
    int32_t keepSingleChannelField = 0;
};

} // namespace mp3info
