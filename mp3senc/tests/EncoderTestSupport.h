#pragma once
#include "Mp3FrameWalk.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pylo::mp3senc::test {

// Music-like test material: plucked chords with rich harmonics, drums and a
// noise bed, panned across the channels, peaks at 0.7 of full scale.
std::vector<float> MusicLike(uint32_t rate, unsigned channels, size_t frames, uint32_t seed = 1);

// Decoded stream of libmpg123 with gapless trimming off, as interleaved floats.
struct Decoded {
    std::vector<float> samples;
    unsigned channels = 0;
    long rate = 0;
    bool error = false;
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};
Decoded DecodeWithMpg123(const std::vector<uint8_t>& mp3);

// ffmpeg's verdict on a stream: empty when it decodes without error or warning
// (its note on estimating the duration of a stream without a VBR header aside).
std::string FfmpegComplaints(const std::vector<uint8_t>& mp3);

// The frame walk of the test support.
using pylo::test::AncillaryRuns;
using pylo::test::FrameInfo;
using pylo::test::WalkFrames;

} // namespace pylo::mp3senc::test
