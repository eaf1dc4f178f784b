/*
 * Builds byte streams in layers. A record is made with its checksum, placed as ancillary data
 * behind the side information of a frame, and frames are joined into a stream. The frame builders
 * take only header fields from the model spec, so nothing of its granules or main data leaks into
 * the result. BuildTestFrame does the final layout of each frame.
 */
#include "OriginalLengthStream.h"

#include "TestBitWriter.h"

#include <cstdio>
#include <cstdlib>

namespace pylo::test {

namespace {

// Takes the bits from the highest of each byte down and compares each with the bit about to leave
// the register, so no zero bits need to be appended after the data. Over no bytes the result is
// the start value 0xFF.
uint8_t Crc8(const Bytes& bytes, size_t count) {
    unsigned reg = 0xFF;
    for (size_t i = 0; i < count; ++i) {
        for (int b = 7; b >= 0; --b) {
            const unsigned bit = (bytes[i] >> b) & 1u;
            const unsigned top = (reg >> 7) & 1u;
            reg = (reg << 1) & 0xFFu;
            if (bit != top)
                reg ^= 0x45u;
        }
    }
    return static_cast<uint8_t>(reg);
}

// The header fields of `like`, with side information and main data cleared.
TestFrameSpec HeaderLike(const TestFrameSpec& like) {
    TestFrameSpec spec;
    spec.versionBits = like.versionBits;
    spec.bitrateIndex = like.bitrateIndex;
    spec.sampleRateIndex = like.sampleRateIndex;
    spec.mode = like.mode;
    spec.modeExtension = like.modeExtension;
    spec.padding = like.padding;
    return spec;
}

} // namespace

// Both numbers go in with the high byte first: a delay of 1105 (0x0451) gives 04 51, a length of
// 44100 gives 00 00 AC 44. The checksum is pushed last because it covers the nine bytes before it.
Bytes TestOriginalLengthRecord(uint16_t delay, uint32_t length) {
    Bytes r = {0xB4,
               static_cast<uint8_t>(delay >> 8),
               static_cast<uint8_t>(delay),
               static_cast<uint8_t>(length >> 24),
               static_cast<uint8_t>(length >> 16),
               static_cast<uint8_t>(length >> 8),
               static_cast<uint8_t>(length),
               0,
               0};
    r.push_back(Crc8(r, 9));
    return r;
}

Bytes EmptyGranuleFrame(const TestFrameSpec& like, const Bytes& ancillary) {
    TestFrameSpec spec = HeaderLike(like);
    spec.mainData = ancillary;
    return BuildTestFrame(spec);
}

Bytes ToneGranuleFrame(const TestFrameSpec& like, const std::vector<unsigned>& gains,
                       const Bytes& ancillary) {
    TestFrameSpec spec = HeaderLike(like);
    // Version bits 3 (MPEG-1) mean two granules a frame, the lower rates have one; mode 3 is mono.
    const unsigned granules = like.versionBits == 3 ? 2 : 1;
    const unsigned channels = like.mode == 3 ? 1 : 2;
    TestBitWriter bits;
    for (unsigned gr = 0; gr < granules; ++gr) {
        for (unsigned ch = 0; ch < channels; ++ch) {
            TestGranule& g = spec.granules[gr][ch];
            // Gains are dealt out by granule, then channel, and start afresh in every frame. For
            // MPEG-1 stereo, two gains give channel 0 the first and channel 1 the second in both
            // granules.
            g.globalGain = gains.empty() ? 180 : gains[(gr * channels + ch) % gains.size()];
            g.count1TableB = true;
            // Four code bits and one sign bit; the length must match the bits put below, or the
            // next granule would be read from the wrong place.
            g.part23Length = 5;
            // Count1 table B: the quadruple (1, 0, 0, 0) is the code 0111,
            // then the sign bit of the one non-zero value.
            bits.Put(0x7, 4);
            bits.Put(0, 1);
        }
    }
    // Four granules make 20 bits, padded to 3 bytes, so that the ancillary bytes start on a byte
    // boundary.
    bits.PadToByte();
    spec.mainData = bits.Bytes();
    spec.mainData.insert(spec.mainData.end(), ancillary.begin(), ancillary.end());
    return BuildTestFrame(spec);
}

TestFrameSpec SpecOfFrame(const Bytes& frame) {
    if (frame.size() < 4 || frame[0] != 0xFF || (frame[1] & 0xE0) != 0xE0) {
        std::fprintf(stderr, "SpecOfFrame: no frame header at the start\n");
        std::abort();
    }
    TestFrameSpec spec;
    // For a header FF FB 90 64 this gives version 3, layer bits 1, bitrate index 9, sample rate
    // index 0, mode 1 and mode extension 2.
    spec.versionBits = (frame[1] >> 3) & 3u;
    spec.layerBits = (frame[1] >> 1) & 3u;
    spec.bitrateIndex = frame[2] >> 4;
    spec.sampleRateIndex = (frame[2] >> 2) & 3u;
    // The padding bit of the source frame is left behind, so a frame built from this spec is
    // unpadded whatever the source was.
    spec.padding = false;
    spec.mode = frame[3] >> 6;
    spec.modeExtension = (frame[3] >> 4) & 3u;
    return spec;
}

Bytes PrependRecordFrame(const Bytes& stream, uint16_t delay, uint32_t length) {
    Bytes out = EmptyGranuleFrame(SpecOfFrame(stream), TestOriginalLengthRecord(delay, length));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// With `frames` at 0 or below the stream is empty and holds no record.
Bytes SilentRecordStream(const TestFrameSpec& like, int frames, uint16_t delay, uint32_t length) {
    Bytes out;
    for (int i = 0; i < frames; ++i) {
        const Bytes frame =
            EmptyGranuleFrame(like, i == 0 ? TestOriginalLengthRecord(delay, length) : Bytes{});
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

} // namespace pylo::test
