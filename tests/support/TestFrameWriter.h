#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pylo::test {

// Independent writer of Layer III frames for tests: header, optional CRC word,
// side information and a main-data payload, padded with zeros to the frame
// length. It shares nothing with the decoder it checks.
struct TestGranule {
    unsigned part23Length = 0, bigValues = 0, globalGain = 0, scalefacCompress = 0;
    bool windowSwitching = false;
    unsigned blockType = 0;
    bool mixedBlock = false;
    unsigned tableSelect[3] = {0, 0, 0};
    unsigned subblockGain[3] = {0, 0, 0};
    unsigned region0Count = 0, region1Count = 0;
    bool preflag = false, scalefacScale = false, count1TableB = false;
};

struct TestFrameSpec {
    unsigned versionBits = 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    unsigned layerBits = 1;   // 1 = Layer III
    bool protect = false;
    unsigned bitrateIndex = 9; // 128 kbit/s for MPEG-1
    unsigned sampleRateIndex = 0;
    bool padding = false;
    unsigned mode = 0; // 0 stereo, 1 joint, 2 dual, 3 mono
    unsigned modeExtension = 0;
    unsigned mainDataBegin = 0;
    unsigned privateBits = 0;
    unsigned scfsi[2][4] = {};
    TestGranule granules[2][2];
    std::vector<uint8_t> mainData; // bytes placed after the side information
    bool corruptCrc = false;       // store a wrong CRC word
};

uint32_t TestHeaderWord(const TestFrameSpec& spec);
// Frame length in bytes as the standard's formula gives it.
unsigned TestFrameBytes(const TestFrameSpec& spec);
std::vector<uint8_t> BuildTestFrame(const TestFrameSpec& spec);
// Offsets of the frames of a stream that starts with a frame and holds them
// back to back, by the same formula; the walk stops at the first byte that
// is no frame header.
std::vector<size_t> TestFrameOffsets(const std::vector<uint8_t>& stream);
// CRC-16 (0x8005, start 0xFFFF) written out here independently of the decoder.
uint16_t TestCrc16(const std::vector<uint8_t>& bytes, size_t firstBit, size_t bitCount,
                   uint16_t start = 0xFFFF);

} // namespace pylo::test
