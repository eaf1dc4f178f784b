/*
 * Checks and unpacks the 32-bit frame header and derives rates and sizes from it.
 * DecodeFrameHeader accepts only words that pass IsValidHeaderWord, and the size methods build on
 * that: the lookup functions return 0 for indices out of range, and FrameBytes divides by the
 * sample rate.
 */
#include "mp3core/FrameHeader.h"

namespace pylo::mp3core {
namespace {

// In kbit/s. Entries 0 and 15 hold 0 because these indices name no usable rate.
constexpr uint16_t kBitratesMpeg1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                         112, 128, 160, 192, 224, 256, 320, 0};
constexpr uint16_t kBitratesMpeg2[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                         64, 80, 96, 112, 128, 144, 160, 0};
constexpr uint32_t kSampleRatesMpeg1[3] = {44100, 48000, 32000};

} // namespace

unsigned BitrateForIndex(MpegVersion version, unsigned bitrateIndex) {
    if (bitrateIndex > 15)
        return 0;
    const uint16_t* table = version == MpegVersion::Mpeg1 ? kBitratesMpeg1 : kBitratesMpeg2;
    return table[bitrateIndex] * 1000u;
}

unsigned SampleRateForIndex(MpegVersion version, unsigned sampleRateIndex) {
    if (sampleRateIndex > 2)
        return 0;
    // The version's numeric value is the shift count: 44100 becomes 22050 at 1 and 11025 at 2.
    // Renumbering the enumerators would change the rates.
    return kSampleRatesMpeg1[sampleRateIndex] >> static_cast<unsigned>(version);
}

bool IsValidHeaderWord(uint32_t word) {
    if ((word & 0xFFE00000u) != 0xFFE00000u)
        return false;
    const unsigned versionBits = (word >> 19) & 3;
    const unsigned layerBits = (word >> 17) & 3;
    const unsigned bitrateIndex = (word >> 12) & 15;
    const unsigned sampleRateIndex = (word >> 10) & 3;
    // Version 1 is reserved and layer bits 1 mean Layer III. Bitrate index 0 (free format) is
    // refused because the frame length could not be computed from it, and sample rate index 3
    // because it has no rate.
    return versionBits != 1 && layerBits == 1 && bitrateIndex >= 1 && bitrateIndex <= 14 &&
           sampleRateIndex <= 2;
}

bool DecodeFrameHeader(uint32_t word, FrameHeader& out) {
    if (!IsValidHeaderWord(word))
        return false;
    // Filled locally and copied at the end; a refused word leaves the caller's header untouched.
    FrameHeader h;
    h.word = word;
    const unsigned versionBits = (word >> 19) & 3;
    h.version = versionBits == 3   ? MpegVersion::Mpeg1
                : versionBits == 2 ? MpegVersion::Mpeg2
                                   : MpegVersion::Mpeg25;
    // The bit is inverted: 0 means that a CRC word follows the header.
    h.protectedByCrc = ((word >> 16) & 1) == 0;
    h.bitrateIndex = static_cast<uint8_t>((word >> 12) & 15);
    h.sampleRateIndex = static_cast<uint8_t>((word >> 10) & 3);
    h.padding = (word >> 9) & 1;
    h.privateBit = (word >> 8) & 1;
    h.mode = static_cast<ChannelMode>((word >> 6) & 3);
    h.modeExtension = static_cast<uint8_t>((word >> 4) & 3);
    h.copyright = (word >> 3) & 1;
    h.original = (word >> 2) & 1;
    h.emphasis = static_cast<uint8_t>(word & 3);
    out = h;
    return true;
}

unsigned FrameHeader::Bitrate() const {
    return BitrateForIndex(version, bitrateIndex);
}

unsigned FrameHeader::SampleRate() const {
    return SampleRateForIndex(version, sampleRateIndex);
}

unsigned FrameHeader::FrameBytes() const {
    const unsigned perSample = version == MpegVersion::Mpeg1 ? 144 : 72;
    // The division rounds down before padding is added: MPEG-1 at 128 kbit/s and 44100 Hz gives
    // 417 bytes, or 418 with padding.
    return perSample * Bitrate() / SampleRate() + (padding ? 1 : 0);
}

unsigned FrameHeader::SideInfoBytes() const {
    const bool mono = mode == ChannelMode::SingleChannel;
    if (version == MpegVersion::Mpeg1)
        return mono ? 17 : 32;
    return mono ? 9 : 17;
}

unsigned FrameHeader::MainDataBytes() const {
    const unsigned total = FrameBytes();
    const unsigned offset = MainDataOffsetBytes();
    // Clamped to 0, since the unsigned difference would otherwise wrap.
    return total > offset ? total - offset : 0;
}

} // namespace pylo::mp3core
