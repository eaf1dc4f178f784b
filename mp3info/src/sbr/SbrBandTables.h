#pragma once
#include "sbr/SbrHeader.h"

#include <cstdint>

namespace mp3info {

// Frequency band tables in QMF bands of the 64-band bank.
struct SbrBandTables {
    static constexpr int kMaxMasterBands = 48;
    static constexpr int kMaxLowBands = 24;
    static constexpr int kMaxNoiseBands = 5;
    static constexpr int kMaxLimiterBands = 12;

    int32_t k0 = 0;
    int32_t k2 = 0;
    int32_t master[kMaxMasterBands + 1] = {};
    int32_t numMaster = 0;
    // A slice of the master table, so it may hold every master band.
    int32_t high[kMaxMasterBands + 1] = {};
    int32_t numHigh = 0;
    int32_t low[kMaxLowBands + 1] = {};
    int32_t numLow = 0;
    int32_t kx = 0;
    int32_t m = 0;
    int32_t noise[kMaxNoiseBands + 1] = {};
    int32_t numNoise = 0;
    int32_t limiter[kMaxLimiterBands + 1] = {};
    int32_t numLimiter = 0;
};

// Builds the tables from the header at output rate `outputRate`. The master
// table is rebuilt only when the header's master flag is set. 0 on success.
int SbrBuildTables(const SbrHeader& header, int32_t outputRate, SbrBandTables& tables);

// First and last band (k0, k2) of the header at `outputRate`, before any check.
int32_t SbrStartBand(int32_t startField, int32_t outputRate);
int32_t SbrStopBand(int32_t stopField, int32_t k0, int32_t outputRate);

// Number of noise-floor bands (0 when there would be more than five is not
// checked here) and of limiter bands for the SBR range kx..k2.
int32_t SbrNoiseBandCount(int32_t noiseBandsField, int32_t kx, int32_t k2);
int32_t SbrLimiterBandCount(int32_t limiterBandsField, int32_t kx, int32_t k2);

} // namespace mp3info
