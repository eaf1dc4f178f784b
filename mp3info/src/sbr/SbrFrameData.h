#pragma once
#include "sbr/SbrHeader.h"

#include "pylo/bits/BitReader.h"

#include <cstdint>

namespace mp3info {

enum SbrFrameClass : int32_t { kFixFix = 0, kFixVar = 1, kVarFix = 2, kVarVar = 3 };

// Time grid of one frame, in time slots.
struct SbrGrid {
    static constexpr int kMaxEnvelopes = 7; // before the check limits it to four
    int32_t frameClass = kFixFix;
    int32_t numEnvelopes = 1;
    int32_t borders[kMaxEnvelopes + 1] = {0, 9};
    int32_t freqRes[kMaxEnvelopes] = {1};
    int32_t pointer = -1;
    int32_t numNoise = 1;
    int32_t noiseBorders[3] = {0, 9};
};

// The parsed SBR data of one channel slot for the current frame.
struct SbrFrameData {
    static constexpr int kMaxEnvelopeValues = 192;
    static constexpr int kMaxNoiseValues = 2 * 5;

    SbrHeader header;
    SbrGrid grid;
    int32_t timeSlots = 9;
    int32_t deltaEnvelope[4] = {};
    int32_t deltaNoise[2] = {};
    int32_t inverseFiltering = 0;
    int32_t inverseFilteringCount = 0;
    int32_t field2 = 0;
    int32_t field3 = 0;
    int32_t coupling = 0; // 0 none, 1 level channel, 2 balance channel
    float envelope[kMaxEnvelopeValues] = {};
    int32_t numEnvelopeValues = 0;
    float noise[kMaxNoiseValues] = {};
    int32_t slotGroups = 0; // number of slot groups read
    int32_t missingData = 0;
    // Band counts from the tables.
    int32_t numLow = 0;
    int32_t numHigh = 0;
    int32_t numNoiseBands = 0;
    // The frame's QMF slots split in two halves for the slot groups.
    int32_t slotHalf = 0;
    int32_t slotHalf2 = 0;
};

// Reads the grid of one channel; false rejects the data.
bool SbrReadGrid(pylo::bits::BitReader& reader, SbrGrid& grid);
bool SbrCheckGrid(const SbrGrid& grid, int32_t timeSlots);

} // namespace mp3info
