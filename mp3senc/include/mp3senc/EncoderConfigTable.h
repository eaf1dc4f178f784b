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

// Rate mode 0 searches [search min, search max], mode 1 [preferred min, preferred
// max], for the MPEG rate with the largest common divisor with the input rate (the
// lower rate wins a tie). 0 for another mode or an input rate of 0.
uint32_t ChooseOutputRate(const EncoderConfigRow& row, uint32_t inputRate, int rateMode);

// min(row bandwidth, output rate / 2, input rate / 2).
uint32_t ChooseBandwidth(const EncoderConfigRow& row, uint32_t outputRate, uint32_t inputRate);

// VBR: the bitrate that picks the table row for a quality (1 best .. 5); any
// other quality keeps `bitrate`.
uint32_t VbrRowBitrate(int quality, uint32_t channels, uint32_t bitrate);

// VBR: the core's level for a quality. The levels are chosen so that music-like
// material comes out near the equivalent CBR figures of the settings texts:
//   quality 1 -> level 1   (about 224 kbps in stereo)
//   quality 2 -> level 2   (about 192 kbps)
//   quality 3 -> level 4   (about 160 kbps)
//   quality 4 -> level 5   (about 128 kbps)
//   quality 5 -> level 7   (about 96 kbps)
float CoreVbrLevel(int quality);

} // namespace pylo::mp3senc
