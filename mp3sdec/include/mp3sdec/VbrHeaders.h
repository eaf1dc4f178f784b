#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mp3sdec {

// A VBRI header (at byte 36 of the first frame) with its seek table of
// entries + 1 cumulative byte offsets.
struct VbriHeader {
    uint32_t version = 0;
    uint32_t delay = 0;
    uint32_t quality = 0;
    uint32_t bytes = 0;
    uint32_t frames = 0;
    uint32_t entries = 0;
    uint32_t scale = 0;
    uint32_t entrySize = 0;
    uint32_t framesPerEntry = 0;
    std::vector<uint32_t> table;
};

// A Xing header; counts that are absent are 0.
struct XingHeader {
    enum : uint32_t { kFrames = 1, kBytes = 2, kTable = 4, kQuality = 8 };
    uint32_t flags = 0;
    uint32_t frames = 0;
    uint32_t bytes = 0;
    uint8_t table[100] = {};
    uint32_t quality = 0;
};

// Frame and byte counts of a VBRI or Xing header; false when there is none.
bool PeekVbriCounts(const uint8_t* frame, size_t length, uint32_t& frames, uint32_t& bytes);
bool PeekXingCounts(const uint8_t* frame, size_t length, uint32_t sampleRate, uint32_t channels,
                    uint32_t& frames, uint32_t& bytes);

// False when a VBR header's counts are more than `dataLength` bytes of audio
// can hold: more bytes than that, or more frames than fit at the smallest
// frame of the sample rate (its lowest bitrate, no padding). Counts of 0
// (absent) fit; so does anything when the length is 0 (unknown). Such a
// header is not trusted: the stream is described as one without header.
bool VbrCountsFit(uint32_t frames, uint32_t bytes, uint64_t dataLength, uint32_t sampleRate);

// PeekVbriCounts, else PeekXingCounts; false also when the counts do not fit
// `dataLength` (VbrCountsFit).
bool PeekTrustedVbrCounts(const uint8_t* frame, size_t length, uint32_t sampleRate,
                          uint32_t channels, uint64_t dataLength, uint32_t& frames,
                          uint32_t& bytes);

// Whole headers. `out` is cleared first; false when the header is absent, has
// another version or tag, or its table does not fit in `length` bytes.
bool ReadVbriHeader(const uint8_t* frame, size_t length, VbriHeader& out);
// The rate comes from the frame header in frame[0..3]; sampling index 3 counts
// as `rateIndex3Hz` before the MPEG-2 and 2.5 divisions.
bool ReadXingHeader(const uint8_t* frame, size_t length, XingHeader& out, uint32_t rateIndex3Hz);

// Byte offset of a Xing header after the frame start, 0 below 16,000 Hz.
size_t XingOffset(uint32_t sampleRate, bool singleChannel);

// True when the frame starting at frame[0] carries a VBR header instead of
// audio: a VBRI header, or the tag "Xing" or "Info" behind the side
// information (at any sample rate; the offset follows from the MPEG version
// and the channel mode of the frame header).
bool IsVbrHeaderFrame(const uint8_t* frame, size_t length);

} // namespace mp3sdec
