/*
 * Writes Layer III frames from a TestFrameSpec and finds frame offsets in a stream. BuildTestFrame
 * lays down header, side information and main data, fits them to the length from TestFrameBytes
 * and fills in the CRC last, because it covers bytes written before. TestFrameOffsets uses the
 * same length formula to step from header to header.
 */
#include "TestFrameWriter.h"

#include "TestBitWriter.h"

namespace pylo::test {
namespace {

// Indices 0 and 15 hold 0, so they give no usable frame length.
const unsigned kKbpsV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
const unsigned kKbpsV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
const unsigned kRatesV1[3] = {44100, 48000, 32000};

bool IsV1(const TestFrameSpec& s) {
    return s.versionBits == 3;
}

// Must agree with the bits BuildTestFrame writes: MPEG-1 mono has 9 + 5 + 4 bits and two granules
// of 59, 136 bits or 17 bytes.
unsigned SideBytes(const TestFrameSpec& s) {
    if (IsV1(s))
        return s.mode == 3 ? 17 : 32;
    return s.mode == 3 ? 9 : 17;
}

void WriteGranule(TestBitWriter& w, const TestGranule& g, bool v1) {
    w.Put(g.part23Length, 12);
    w.Put(g.bigValues, 9);
    w.Put(g.globalGain, 8);
    w.Put(g.scalefacCompress, v1 ? 4 : 9);
    w.Put(g.windowSwitching, 1);
    // Both branches write 22 bits, so a granule has a fixed size: 59 bits for MPEG-1, 63
    // otherwise.
    if (g.windowSwitching) {
        w.Put(g.blockType, 2);
        w.Put(g.mixedBlock, 1);
        w.Put(g.tableSelect[0], 5);
        w.Put(g.tableSelect[1], 5);
        for (unsigned v : g.subblockGain)
            w.Put(v, 3);
    } else {
        for (unsigned v : g.tableSelect)
            w.Put(v, 5);
        w.Put(g.region0Count, 4);
        w.Put(g.region1Count, 3);
    }
    if (v1)
        w.Put(g.preflag, 1);
    w.Put(g.scalefacScale, 1);
    w.Put(g.count1TableB, 1);
}

} // namespace

uint32_t TestHeaderWord(const TestFrameSpec& s) {
    // The protection bit is inverted: 0 means a CRC follows. Fields are not masked, so a value too
    // large spills into its neighbour. The default spec gives 0xFFFB9000.
    return 0xFFE00000u | (s.versionBits << 19) | (s.layerBits << 17) |
           ((s.protect ? 0u : 1u) << 16) | (s.bitrateIndex << 12) | (s.sampleRateIndex << 10) |
           ((s.padding ? 1u : 0u) << 9) | (s.mode << 6) | (s.modeExtension << 4);
}

unsigned TestFrameBytes(const TestFrameSpec& s) {
    const unsigned kbps = (IsV1(s) ? kKbpsV1 : kKbpsV2)[s.bitrateIndex];
    unsigned rate = kRatesV1[s.sampleRateIndex % 3];
    if (s.versionBits == 2)
        rate /= 2;
    else if (s.versionBits == 0)
        rate /= 4;
    // The division rounds down: 144 * 128 * 1000 / 44100 gives 417, or 418 with padding.
    return (IsV1(s) ? 144u : 72u) * kbps * 1000u / rate + (s.padding ? 1u : 0u);
}

std::vector<size_t> TestFrameOffsets(const std::vector<uint8_t>& stream) {
    std::vector<size_t> offsets;
    for (size_t pos = 0; pos + 4 <= stream.size();) {
        const uint8_t* h = stream.data() + pos;
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
            break;
        TestFrameSpec spec;
        spec.versionBits = (h[1] >> 3) & 3u;
        spec.bitrateIndex = h[2] >> 4;
        spec.sampleRateIndex = (h[2] >> 2) & 3u;
        spec.padding = (h[2] >> 1) & 1u;
        // A bitrate of 0 would give a step of 0 bytes without padding and the walk would not
        // advance. Sample rate index 3 would wrap to 0 in TestFrameBytes.
        if (spec.versionBits == 1 || spec.bitrateIndex == 0 || spec.bitrateIndex == 15 ||
            spec.sampleRateIndex == 3)
            break;
        offsets.push_back(pos);
        pos += TestFrameBytes(spec);
    }
    return offsets;
}

uint16_t TestCrc16(const std::vector<uint8_t>& bytes, size_t firstBit, size_t bitCount,
                   uint16_t start) {
    unsigned reg = start;
    for (size_t i = firstBit; i < firstBit + bitCount; ++i) {
        const unsigned bit = (bytes[i / 8] >> (7 - i % 8)) & 1u;
        const unsigned top = (reg >> 15) & 1u;
        reg = (reg << 1) & 0xFFFFu;
        if (bit != top)
            reg ^= 0x8005u;
    }
    return static_cast<uint16_t>(reg);
}

std::vector<uint8_t> BuildTestFrame(const TestFrameSpec& s) {
    TestBitWriter w;
    const bool v1 = IsV1(s);
    const unsigned channels = s.mode == 3 ? 1 : 2;
    w.Put(TestHeaderWord(s), 32);
    // Holds the place of the CRC word, so the side information starts at byte 6.
    if (s.protect)
        w.Put(0, 16);
    w.Put(s.mainDataBegin, v1 ? 9 : 8);
    w.Put(s.privateBits, v1 ? (channels == 1 ? 5 : 3) : (channels == 1 ? 1 : 2));
    if (v1)
        for (unsigned ch = 0; ch < channels; ++ch)
            for (unsigned b = 0; b < 4; ++b)
                w.Put(s.scfsi[ch][b], 1);
    for (unsigned gr = 0; gr < (v1 ? 2u : 1u); ++gr)
        for (unsigned ch = 0; ch < channels; ++ch)
            WriteGranule(w, s.granules[gr][ch], v1);
    std::vector<uint8_t> frame = w.Bytes();
    for (uint8_t b : s.mainData)
        frame.push_back(b);
    // Main data beyond the frame length is cut off, and a shorter payload is filled with zeros.
    frame.resize(TestFrameBytes(s), 0);
    if (s.protect) {
        // The CRC covers the last two header bytes and the side information, leaving out the CRC
        // word between them and the main data.
        std::vector<uint8_t> covered(frame.begin() + 2, frame.begin() + 4);
        covered.insert(covered.end(), frame.begin() + 6, frame.begin() + 6 + SideBytes(s));
        uint16_t crc = TestCrc16(covered, 0, covered.size() * 8);
        if (s.corruptCrc)
            crc ^= 0x0100;
        frame[4] = static_cast<uint8_t>(crc >> 8);
        frame[5] = static_cast<uint8_t>(crc & 0xFF);
    }
    return frame;
}

} // namespace pylo::test
