/*
 * Maps a VBR quality index to its name, encoder quality and nominal bitrates through one fixed
 * table; the lookups go through VbrQualityRowFor, so an index outside the table falls back to a
 * single spare row.
 */
#include "VbrQuality.h"

namespace pylo {

namespace {

// The position is the quality index, so the order must stay and InRange must match the row count.
const VbrQualityRow kRows[] = {
    {"$$$/pylo/PyloMp3PrivateSettings/FormatMp3VBRLowBitrate=Low Bitrate", 96, 5, {76, 94, 140}},
    {"$$$/pylo/PyloMp3PrivateSettings/FormatMp3VBRMediumBitrate=Medium Bitrate",
     128,
     4,
     {81, 114, 140}},
    {"$$$/pylo/PyloMp3PrivateSettings/FormatMp3VBRMediumQuality=Medium Quality",
     160,
     3,
     {86, 123, 150}},
    {"$$$/pylo/PyloMp3PrivateSettings/FormatMp3VBRHighQuality=High Quality",
     192,
     2,
     {108, 154, 200}},
    {"$$$/pylo/PyloMp3PrivateSettings/FormatMp3VBRHighestQuality=Highest Quality",
     224,
     1,
     {120, 185, 235}},
};

const VbrQualityRow kOtherRow = {"", 0, 1, {76, 94, 140}};

bool InRange(int32_t qualityIndex) {
    return qualityIndex >= 0 && qualityIndex <= 4;
}

int ChannelColumn(int32_t channels) {
    return channels == 1 ? 0 : channels == 2 ? 1 : 2;
}

} // namespace

const VbrQualityRow& VbrQualityRowFor(int32_t qualityIndex) {
    return InRange(qualityIndex) ? kRows[qualityIndex] : kOtherRow;
}

int32_t EncoderQualityFor(int32_t qualityIndex, int32_t channels) {
    const int32_t quality = VbrQualityRowFor(qualityIndex).encoderQuality;
    return channels == 6 && quality == 5 ? 4 : quality;
}

int32_t NominalVbrBitrate(int32_t qualityIndex, int32_t channels) {
    // The table holds kbps: index 2 with two channels gives 123, returned as 123,000.
    return VbrQualityRowFor(qualityIndex).nominalKbps[ChannelColumn(channels)] * 1000;
}

} // namespace pylo
