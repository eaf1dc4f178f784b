#pragma once
#include <cstddef>
#include <cstdint>

namespace pylo::mp3core {

enum class MpegVersion : uint8_t { Mpeg1 = 0, Mpeg2 = 1, Mpeg25 = 2 };

enum class ChannelMode : uint8_t {
    Stereo = 0,
    JointStereo = 1,
    DualChannel = 2,
    SingleChannel = 3
};

// Bits of a header word that must stay the same across a stream: sync word,
// version and layer (the top 15 bits) and the two sampling-frequency bits.
constexpr uint32_t kFixedHeaderMask = 0xFFFE0C00u;

// A decoded 32-bit frame header. Only Layer III headers with a bitrate index of
// 1..14 and a sampling index of 0..2 decode; everything else is refused, so the
// derived values below are always defined for a decoded header.
struct FrameHeader {
    uint32_t word = 0;
    MpegVersion version = MpegVersion::Mpeg1;
    bool protectedByCrc = false; // protection bit 0: a 16-bit CRC follows the header
    uint8_t bitrateIndex = 0;
    uint8_t sampleRateIndex = 0;
    bool padding = false;
    bool privateBit = false;
    ChannelMode mode = ChannelMode::Stereo;
    uint8_t modeExtension = 0;
    bool copyright = false;
    bool original = false;
    uint8_t emphasis = 0;

    unsigned Bitrate() const;    // bits per second
    unsigned SampleRate() const; // Hz
    unsigned Channels() const { return mode == ChannelMode::SingleChannel ? 1 : 2; }
    unsigned Granules() const { return version == MpegVersion::Mpeg1 ? 2 : 1; }
    unsigned SamplesPerFrame() const { return 576 * Granules(); }
    // Whole frame including header, CRC word, side information and main data.
    unsigned FrameBytes() const;
    unsigned FrameBits() const { return FrameBytes() * 8; }
    // Side information only (without header and CRC word): 17/32 bytes for
    // MPEG-1 mono/stereo, 9/17 for MPEG-2 and 2.5.
    unsigned SideInfoBytes() const;
    // Header, CRC word and side information: where the main data of this frame starts.
    unsigned MainDataOffsetBytes() const { return 4 + (protectedByCrc ? 2 : 0) + SideInfoBytes(); }
    // Main-data bytes this frame carries (may be 0 for very small frames).
    unsigned MainDataBytes() const;
    float DurationMs() const { return SamplesPerFrame() * 1000.0f / SampleRate(); }
    bool MidSide() const { return mode == ChannelMode::JointStereo && (modeExtension & 2); }
    bool Intensity() const { return mode == ChannelMode::JointStereo && (modeExtension & 1); }
    uint32_t FixedBits() const { return word & kFixedHeaderMask; }
};

// True for a header word the synchroniser may accept: 11 sync bits set,
// version not reserved, Layer III, bitrate index 1..14, sampling index 0..2.
bool IsValidHeaderWord(uint32_t word);

// Decodes `word`; false (and `out` untouched) when IsValidHeaderWord fails.
bool DecodeFrameHeader(uint32_t word, FrameHeader& out);

// Table look-ups, also for writers that build headers. Index ranges as in the
// header: bitrate index 0..15 (0 and 15 give 0), sampling index 0..2 (3 gives 0).
unsigned BitrateForIndex(MpegVersion version, unsigned bitrateIndex);
// The MPEG version whose sample rates take `rate` Hz: MPEG-1 from 32,000 Hz,
// MPEG-2 from 16,000 Hz, MPEG 2.5 below.
inline MpegVersion MpegVersionForSampleRate(uint32_t rate) {
    return rate >= 32000   ? MpegVersion::Mpeg1
           : rate >= 16000 ? MpegVersion::Mpeg2
                           : MpegVersion::Mpeg25;
}
unsigned SampleRateForIndex(MpegVersion version, unsigned sampleRateIndex);

} // namespace pylo::mp3core
