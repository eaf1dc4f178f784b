#pragma once
#include "mp3core/FrameHeader.h"

#include <cstdint>
#include <vector>

namespace pylo::mp3senc {

// One frame of the Layer III core taken apart for the frame writer: its header,
// its side-information bytes as coded, and exactly the bits of its granules
// (part2_3_length summed), gathered out of the core's reservoir.
struct CoreFrame {
    uint32_t headerWord = 0;
    mp3core::FrameHeader header; // decoded; in free format with the bitrate field set aside
    std::vector<uint8_t> sideInfo;
    std::vector<uint8_t> data; // granule bits, most significant bit first
    unsigned dataBits = 0;

    unsigned DataBytes() const { return (dataBits + 7) / 8; }
};

} // namespace pylo::mp3senc
