#pragma once
#include "TestFrameWriter.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pylo::test {

// A run of Layer III frames whose side information codes no spectral data, so
// that each frame's main data is wholly ancillary data. `ancillary(i)` gives
// the bytes placed at the start of frame i's main data.
struct SyntheticStream {
    TestFrameSpec frame; // version, rate, bitrate, mode, protection
    size_t frames = 64;
    std::function<std::vector<uint8_t>(size_t)> ancillary;
    // Per-frame bitrate index (overrides frame.bitrateIndex when set).
    std::function<unsigned(size_t)> bitrateIndex;
    // Per-frame padding bit.
    std::function<bool(size_t)> padding;
};

std::vector<std::vector<uint8_t>> BuildSyntheticFrames(const SyntheticStream& s);
std::vector<uint8_t> Concatenate(const std::vector<std::vector<uint8_t>>& frames);

} // namespace pylo::test
