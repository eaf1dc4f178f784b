/*
 * Turns a channel count, bitrate and input rate into the encoder's output rate and audio
 * bandwidth. A row is looked up first, and the rate and bandwidth choices then work from that row;
 * for VBR, the quality is first mapped to a bitrate that selects the row. The functions keep no
 * state, and failures come back as a null row or a rate of 0, which the caller has to check.
 */
#include "EncoderConfigTable.h"

#include <algorithm>
#include <numeric>

namespace pylo::mp3senc {
namespace {

// Within a channel count the bitrate ranges follow one another without gaps or overlap, so at most
// one row matches. The last range is the single value 320000, so 320001 finds nothing. In each row
// the preferred rates lie within the search range.
constexpr EncoderConfigRow kRows[] = {
    {1, 8000, 15999, 8000, 8000, 8000, 11025, 3266},
    {1, 16000, 17999, 11025, 11025, 11025, 16000, 4722},
    {1, 18000, 19999, 11025, 12000, 12000, 16000, 5086},
    {1, 20000, 23999, 11025, 12000, 12000, 16000, 5450},
    {1, 24000, 31999, 16000, 16000, 16000, 24000, 6178},
    {1, 32000, 39999, 16000, 22050, 22050, 24000, 7634},
    {1, 40000, 47999, 22050, 22050, 22050, 32000, 9090},
    {1, 48000, 55999, 22050, 24000, 24000, 32000, 10546},
    {1, 56000, 63999, 32000, 32000, 32000, 48000, 12002},
    {1, 64000, 79999, 32000, 44100, 44100, 48000, 13458},
    {1, 80000, 95999, 32000, 44100, 44100, 48000, 16370},
    {1, 96000, 111999, 32000, 44100, 44100, 48000, 19282},
    {1, 112000, 127999, 32000, 44100, 44100, 48000, 22194},
    {1, 128000, 159999, 32000, 44100, 44100, 48000, 24000},
    {1, 160000, 191999, 32000, 44100, 44100, 48000, 24000},
    {1, 192000, 223999, 32000, 44100, 44100, 48000, 24000},
    {1, 224000, 255999, 32000, 44100, 44100, 48000, 24000},
    {1, 256000, 319999, 32000, 44100, 44100, 48000, 24000},
    {1, 320000, 320000, 32000, 44100, 44100, 48000, 24000},
    {2, 16000, 17999, 8000, 8000, 8000, 12000, 3400},
    {2, 18000, 19999, 8000, 8000, 8000, 12000, 3625},
    {2, 20000, 23999, 8000, 11025, 11025, 12000, 3850},
    {2, 24000, 31999, 11025, 11025, 11025, 16000, 4300},
    {2, 32000, 39999, 11025, 16000, 16000, 16000, 5174},
    {2, 40000, 47999, 16000, 16000, 16000, 24000, 6031},
    {2, 48000, 55999, 16000, 22050, 22050, 24000, 7470},
    {2, 56000, 63999, 22050, 22050, 22050, 24000, 8909},
    {2, 64000, 79999, 22050, 24000, 24000, 24000, 10348},
    {2, 80000, 95999, 22050, 24000, 24000, 32000, 11025},
    {2, 96000, 111999, 32000, 32000, 32000, 44100, 11892},
    {2, 112000, 127999, 32000, 44100, 44100, 48000, 13642},
    {2, 128000, 159999, 32000, 44100, 44100, 48000, 15804},
    {2, 160000, 191999, 32000, 44100, 44100, 48000, 20192},
    {2, 192000, 223999, 32000, 44100, 44100, 48000, 24000},
    {2, 224000, 255999, 32000, 44100, 44100, 48000, 24000},
    {2, 256000, 319999, 32000, 44100, 44100, 48000, 24000},
    {2, 320000, 320000, 32000, 44100, 48000, 48000, 24000},
    {6, 128000, 159999, 44100, 44100, 44100, 48000, 14800},
    {6, 160000, 191999, 44100, 44100, 44100, 48000, 16000},
    {6, 192000, 223999, 44100, 44100, 48000, 48000, 16000},
    {6, 224000, 255999, 44100, 44100, 48000, 48000, 18500},
    {6, 256000, 319999, 44100, 44100, 48000, 48000, 20000},
    {6, 320000, 320000, 44100, 44100, 48000, 48000, 24000},
};

// Ascending order is part of the tie rule in BestRateIn.
constexpr uint32_t kMpegRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

uint32_t BestRateIn(uint32_t low, uint32_t high, uint32_t inputRate) {
    uint32_t best = 0, bestDivisor = 0;
    for (uint32_t rate : kMpegRates) {
        if (rate < low || rate > high)
            continue;
        const uint32_t d = std::gcd(rate, inputRate);
        // The strict comparison keeps the earlier, lower rate on a tie. For 16000 Hz input and a
        // range of 32000 to 48000, the divisors are 16000, 100 and 16000, so 32000 wins; for 96000
        // Hz they are 32000, 300 and 48000, so 48000 wins.
        if (d > bestDivisor) {
            best = rate;
            bestDivisor = d;
        }
    }
    return best;
}

} // namespace

const EncoderConfigRow* FindEncoderConfigRow(uint32_t channels, uint32_t bitrate) {
    for (const auto& row : kRows)
        if (row.channels == channels && bitrate >= row.bitrateFrom && bitrate <= row.bitrateTo)
            return &row;
    return nullptr;
}

uint32_t ChooseOutputRate(const EncoderConfigRow& row, uint32_t inputRate, int rateMode) {
    // Without this check the divisor of any rate and 0 would be the rate itself, and the highest
    // one would win.
    if (inputRate == 0)
        return 0;
    if (rateMode == 0)
        return BestRateIn(row.searchMin, row.searchMax, inputRate);
    if (rateMode == 1) {
        // A single preferred rate is taken as it is, whatever the input rate.
        if (row.preferredMin == row.preferredMax)
            return row.preferredMin;
        return BestRateIn(row.preferredMin, row.preferredMax, inputRate);
    }
    return 0;
}

uint32_t ChooseBandwidth(const EncoderConfigRow& row, uint32_t outputRate, uint32_t inputRate) {
    // Neither signal can hold content above half its sample rate: a 24000 Hz row with 44100 Hz
    // output and 32000 Hz input gives 16000.
    return std::min({row.bandwidth, outputRate / 2, inputRate / 2});
}

uint32_t VbrRowBitrate(int quality, uint32_t channels, uint32_t bitrate) {
    // The returned figures only select a row and need not be range limits: 140000 in stereo falls
    // into the row from 128000 to 159999.
    const bool mono = channels < 2;
    switch (quality) {
    case 5:
        return mono ? 64000 : 96000;
    case 4:
        return mono ? 64000 : 128000;
    case 3:
        return mono ? 70000 : 140000;
    case 2:
        return mono ? 80000 : 160000;
    case 1:
        return mono ? 96000 : 192000;
    default:
        return bitrate;
    }
}

float CoreVbrLevel(int quality) {
    constexpr float kLevels[] = {1.75f, 3.2f, 4.3f, 6.0f, 9.0f};
    // The range is tested before indexing, so quality 0 reads the first entry instead of one
    // before the array.
    return quality >= 1 && quality <= 5 ? kLevels[quality - 1] : kLevels[0];
}

} // namespace pylo::mp3senc
