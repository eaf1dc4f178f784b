#pragma once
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

// Layer III frame walk independent of the encoder: header fields, frame start,
// main_data_begin.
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

} // namespace pylo::mp3senc::test
