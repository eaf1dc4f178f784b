/*
 * Builds a run of test frames from one template, asking the callbacks that are set for each
 * frame's values, and joins frames into one stream.
 */
#include "SyntheticStream.h"

namespace pylo::test {

std::vector<std::vector<uint8_t>> BuildSyntheticFrames(const SyntheticStream& s) {
    std::vector<std::vector<uint8_t>> out;
    for (size_t i = 0; i < s.frames; ++i) {
        // A fresh copy for each frame, so one frame's overrides do not carry over to the next.
        TestFrameSpec spec = s.frame;
        if (s.bitrateIndex)
            spec.bitrateIndex = s.bitrateIndex(i);
        if (s.padding)
            spec.padding = s.padding(i);
        if (s.ancillary)
            spec.mainData = s.ancillary(i);
        std::vector<uint8_t> frame = BuildTestFrame(spec);
        out.push_back(std::move(frame));
    }
    return out;
}

std::vector<uint8_t> Concatenate(const std::vector<std::vector<uint8_t>>& frames) {
    std::vector<uint8_t> out;
    for (const auto& f : frames)
        out.insert(out.end(), f.begin(), f.end());
    return out;
}

} // namespace pylo::test
