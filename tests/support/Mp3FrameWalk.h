#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pylo::test {

// Layer III frame walk independent of the module's parsers: header fields,
// frame start, main_data_begin. The walk stops at the first byte that does not
// start a whole frame.
struct FrameInfo {
    size_t offset = 0;
    unsigned bytes = 0;
    unsigned bitrate = 0;
    unsigned version = 0; // header version bits: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    bool protectedByCrc = false;
    unsigned mainDataBegin = 0;
    unsigned sideInfoBytes = 0;
    unsigned part23Bits = 0;
};
std::vector<FrameInfo> WalkFrames(const std::vector<uint8_t>& mp3);
// Bytes between the end of each frame's granule data and the start of the next
// frame's (the frame's ancillary data), frame by frame.
std::vector<std::vector<uint8_t>> AncillaryRuns(const std::vector<uint8_t>& mp3);

} // namespace pylo::test
