#pragma once
#include "Mp3FrameWalk.h"
#include "Mpg123Reference.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pylo::mp3senc::test {

// Music-like test material: plucked chords with rich harmonics, drums and a
// noise bed, panned across the channels, peaks at 0.7 of full scale.
std::vector<float> MusicLike(uint32_t rate, unsigned channels, size_t frames, uint32_t seed = 1);

// ffmpeg's verdict on a stream: empty when it decodes without error or warning
// (its note on estimating the duration of a stream without a VBR header aside).
std::string FfmpegComplaints(const std::vector<uint8_t>& mp3);

// The reference decoder and the frame walk of the test support.
using pylo::test::AncillaryRuns;
using pylo::test::DecodeWithMpg123;
using pylo::test::FrameInfo;
using pylo::test::PeerDecode;
using pylo::test::WalkFrames;

} // namespace pylo::mp3senc::test
