/*
 * Recognises and decodes the VBRI and Xing headers that the first frame of an MP3 stream may
 * carry. Both are found by a tag at a fixed offset, which for Xing depends on sample rate and
 * channel count, and their fields are big-endian. The quick path yields just the frame and byte
 * counts and can check them against the data length; the full path also delivers the seek table.
 */
#include "mp3sdec/VbrHeaders.h"

#include "mp3core/FrameHeader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace mp3sdec {
namespace {

constexpr size_t kVbriOffset = 36;
constexpr size_t kVbriFixedBytes = 62;
// Tag, flags, frames, bytes and quality at 4 bytes each plus the 100-byte table make 120. Asking
// for the largest form up front lets the optional fields be read without further length checks.
constexpr size_t kXingMinimum = 120;

uint32_t Big(const uint8_t* p, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

bool IsVbri(const uint8_t* frame, size_t length) {
    return length >= kVbriFixedBytes && std::memcmp(frame + kVbriOffset, "VBRI", 4) == 0 &&
           Big(frame + 40, 2) == 1;
}

// Reads the flags and the counts after a "Xing" tag at `offset`.
bool ReadXingAt(const uint8_t* frame, size_t length, size_t offset, XingHeader& out) {
    if (offset == 0 || length < offset + kXingMinimum ||
        std::memcmp(frame + offset, "Xing", 4) != 0)
        return false;
    const uint8_t* p = frame + offset + 4;
    out.flags = Big(p, 4) & 0xFF;
    p += 4;
    // Fields are packed, so p moves only past those present: with the table flag alone, the table
    // starts 8 bytes after the start of the tag. Absent fields keep what out held before, so
    // callers pass a fresh header.
    if (out.flags & XingHeader::kFrames) {
        out.frames = Big(p, 4);
        p += 4;
    }
    if (out.flags & XingHeader::kBytes) {
        out.bytes = Big(p, 4);
        p += 4;
    }
    if (out.flags & XingHeader::kTable) {
        std::memcpy(out.table, p, 100);
        p += 100;
    }
    if (out.flags & XingHeader::kQuality)
        out.quality = Big(p, 4);
    return true;
}

} // namespace

size_t XingOffset(uint32_t rate, bool singleChannel) {
    if (rate < 16000)
        return 0;
    if (rate < 32000)
        return singleChannel ? 13 : 21;
    return singleChannel ? 21 : 36;
}

bool IsVbrHeaderFrame(const uint8_t* frame, size_t length) {
    if (!frame || length < 4)
        return false;
    if (IsVbri(frame, length))
        return true;
    // The tag follows the 4-byte header and the side information: 32 or 17
    // bytes in MPEG-1, 17 or 9 bytes in MPEG-2 and 2.5 (stereo or single channel).
    const bool mpeg1 = (frame[1] & 0x08) != 0;
    const bool singleChannel = (frame[3] >> 6) == 3;
    const size_t offset = mpeg1 ? (singleChannel ? 21 : 36) : (singleChannel ? 13 : 21);
    if (length < offset + 4)
        return false;
    return std::memcmp(frame + offset, "Xing", 4) == 0 ||
           std::memcmp(frame + offset, "Info", 4) == 0;
}

bool PeekVbriCounts(const uint8_t* frame, size_t length, uint32_t& frames, uint32_t& bytes) {
    if (!IsVbri(frame, length))
        return false;
    bytes = Big(frame + 46, 4);
    frames = Big(frame + 50, 4);
    return true;
}

bool PeekXingCounts(const uint8_t* frame, size_t length, uint32_t rate, uint32_t channels,
                    uint32_t& frames, uint32_t& bytes) {
    XingHeader x;
    if (!ReadXingAt(frame, length, XingOffset(rate, channels != 2), x))
        return false;
    frames = x.frames;
    bytes = x.bytes;
    return true;
}

bool VbrCountsFit(uint32_t frames, uint32_t bytes, uint64_t dataLength, uint32_t sampleRate) {
    // With no length or rate to compare against, the counts are accepted.
    if (dataLength == 0 || sampleRate == 0)
        return true;
    if (bytes > dataLength)
        return false;
    // The smallest frame of the rate's MPEG version.
    namespace core = pylo::mp3core;
    core::FrameHeader header;
    header.version = core::MpegVersionForSampleRate(sampleRate);
    const uint64_t samples = header.SamplesPerFrame();
    const uint64_t lowest = core::BitrateForIndex(header.version, 1);
    // MPEG-1 at 44,100 Hz gives 1152 / 8 * 32000 / 44100 = 104 bytes. The floor of 1 keeps the
    // product below from becoming zero for a nonzero frame count.
    const uint64_t smallest = std::max<uint64_t>(samples / 8 * lowest / sampleRate, 1);
    return uint64_t{frames} * smallest <= dataLength;
}

bool PeekTrustedVbrCounts(const uint8_t* frame, size_t length, uint32_t sampleRate,
                          uint32_t channels, uint64_t dataLength, uint32_t& frames,
                          uint32_t& bytes) {
    // frames and bytes are written as soon as a header is found, so they can hold rejected counts
    // when this returns false.
    const bool found = PeekVbriCounts(frame, length, frames, bytes) ||
                       PeekXingCounts(frame, length, sampleRate, channels, frames, bytes);
    return found && VbrCountsFit(frames, bytes, dataLength, sampleRate);
}

bool ReadVbriHeader(const uint8_t* frame, size_t length, VbriHeader& out) {
    out = VbriHeader{};
    if (!IsVbri(frame, length))
        return false;
    out.version = 1;
    out.delay = Big(frame + 42, 2);
    out.quality = Big(frame + 44, 2);
    out.bytes = Big(frame + 46, 4);
    out.frames = Big(frame + 50, 4);
    out.entries = Big(frame + 54, 2);
    out.scale = Big(frame + 56, 2);
    out.entrySize = Big(frame + 58, 2);
    out.framesPerEntry = Big(frame + 60, 2);
    // Entries are 1 to 4 bytes wide; the table must lie in the bytes given.
    const uint64_t need = kVbriFixedBytes + uint64_t{out.entries} * out.entrySize;
    if (out.entrySize == 0 || out.entrySize > 4 || need > length) {
        out = VbriHeader{};
        return false;
    }
    try {
        // One slot more than there are entries: table[0] stays 0 and each later slot holds the
        // running byte offset, so entries 100, 100 at scale 1 become 0, 100, 200.
        out.table.assign(out.entries + 1u, 0);
    } catch (const std::bad_alloc&) {
        out = VbriHeader{};
        return false;
    }
    const uint8_t* p = frame + kVbriFixedBytes;
    for (uint32_t i = 1; i <= out.entries; ++i, p += out.entrySize)
        out.table[i] = out.table[i - 1] + Big(p, out.entrySize) * out.scale;
    return true;
}

bool ReadXingHeader(const uint8_t* frame, size_t length, XingHeader& out, uint32_t rateIndex3Hz) {
    out = XingHeader{};
    if (length < 4)
        return false;
    static constexpr uint32_t kRates[3] = {44100, 48000, 32000};
    const unsigned index = (frame[2] >> 2) & 3;
    // Index 3 has no standard rate, so the caller supplies one; it is divided below like the
    // others. 44100 becomes 22050 for MPEG-2 and 11025 for MPEG-2.5, where XingOffset gives 0 and
    // the read fails.
    uint32_t rate = index < 3 ? kRates[index] : rateIndex3Hz;
    if ((frame[1] & 0x08) == 0)
        rate = (frame[1] & 0x10) ? rate / 2 : rate / 4;
    const bool singleChannel = (frame[3] >> 6) == 3;
    return ReadXingAt(frame, length, XingOffset(rate, singleChannel), out);
}

} // namespace mp3sdec
