#pragma once
#include <cstdint>

namespace pylo::mp3senc {

// One row of the encoder's configuration table: for a channel count and a range
// of bitrates, the output rates allowed and the audio bandwidth (Hz).
struct EncoderConfigRow {
    uint32_t channels;
    uint32_t bitrateFrom, bitrateTo;
    uint32_t searchMin, preferredMin, preferredMax, searchMax;
    uint32_t bandwidth;
};

// First row for the channel count whose bitrate range holds the bitrate; null
// when there is none.
const EncoderConfigRow* FindEncoderConfigRow(uint32_t channels, uint32_t bitrate);

// The highest input rate the encoder takes: 8 times the highest MPEG rate
// (48,000 Hz). The converter brings any rate up to it down to a table rate,
// and one block of input stays small (at most 6 x 1,152 x 12 samples).
constexpr uint32_t kHighestInputRate = 384000;

// Rate mode 0 searches [search min, search max], mode 1 [preferred min, preferred
// max], for the MPEG rate with the largest common divisor with the input rate (the
// lower rate wins a tie). 0 for another mode or an input rate of 0.
uint32_t ChooseOutputRate(const EncoderConfigRow& row, uint32_t inputRate, int rateMode);

// min(row bandwidth, output rate / 2, input rate / 2).
uint32_t ChooseBandwidth(const EncoderConfigRow& row, uint32_t outputRate, uint32_t inputRate);

// VBR: the bitrate that picks the table row for a quality (1 best .. 5); any
// other quality keeps `bitrate`.
uint32_t VbrRowBitrate(int quality, uint32_t channels, uint32_t bitrate);

// VBR: the core's level (0 best .. 9) for a quality. Measured on music-like
// material (chords, drums and a noise bed; the encoder tests' generator) at
// 44,100 Hz stereo with each quality's bandwidth, the levels land near the
// equivalent CBR figures of the settings texts:
//   quality 1 -> level 1.75 (bandwidth 22,050 Hz: about 225 kbps; equivalent 224)
//   quality 2 -> level 3.2  (20,192 Hz: about 192 kbps; equivalent 192)
//   quality 3 -> level 4.3  (15,804 Hz: about 160 kbps; equivalent 160)
//   quality 4 -> level 6.0  (15,804 Hz: about 126 kbps; equivalent 128)
//   quality 5 -> level 9.0  (11,892 Hz: about 97 kbps; equivalent 96)
// Sparser material comes out lower, denser material higher.
float CoreVbrLevel(int quality);

} // namespace pylo::mp3senc
