#pragma once
#include "TestFrameWriter.h"

#include <cstdint>
#include <vector>

namespace pylo::test {

// Writes Layer III frames with real main data for tests: scalefactors and a
// spectrum coded in the count1 region only (table B, values -1, 0, 1), so that
// stereo modes and block types the encoder never writes (intensity stereo,
// mixed blocks) can be produced. main_data_begin is 0: every frame carries its
// own main data. Independent of the decoder.
struct TestChannelData {
    unsigned globalGain = 150;
    unsigned scalefacCompress = 0;
    bool windowSwitching = false;
    unsigned blockType = 0;
    bool mixedBlock = false;
    unsigned subblockGain[3] = {0, 0, 0};
    bool scalefacScale = false;
    // Scalefactors in transmission order with their widths in bits.
    std::vector<unsigned> scalefactors;
    std::vector<unsigned> scalefactorBits;
    std::vector<int> lines; // from line 0, each -1, 0 or 1
};

struct TestLayer3Frame {
    TestFrameSpec header;           // version, rate, bitrate, mode and mode extension
    TestChannelData channels[2][2]; // [granule][channel]
};

// Fails (returns an empty vector) when the main data does not fit the frame.
std::vector<uint8_t> BuildLayer3Frame(const TestLayer3Frame& frame);

} // namespace pylo::test
