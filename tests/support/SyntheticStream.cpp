#include "SyntheticStream.h"

namespace pylo::test {

std::vector<std::vector<uint8_t>> BuildSyntheticFrames(const SyntheticStream& s) {
    std::vector<std::vector<uint8_t>> out;
    for (size_t i = 0; i < s.frames; ++i) {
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

std::vector<uint8_t> Id3v2Tag(uint32_t bodyBytes, bool footer) {
    std::vector<uint8_t> tag = {'I', 'D', '3', 3, 0, static_cast<uint8_t>(footer ? 0x10 : 0)};
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.push_back(static_cast<uint8_t>((bodyBytes >> shift) & 0x7F));
    tag.resize(10 + bodyBytes, 0);
    if (footer) {
        tag.insert(tag.end(), {'3', 'D', 'I', 3, 0, 0x10});
        for (int shift = 21; shift >= 0; shift -= 7)
            tag.push_back(static_cast<uint8_t>((bodyBytes >> shift) & 0x7F));
    }
    return tag;
}

} // namespace pylo::test
