#pragma once
#include "FileBytes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pylo::test {

// A peer's decode of a whole stream: interleaved float at full scale 1.0.
struct PeerDecode {
    bool ok = false; // decoded to the end without an error
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// libmpg123 with gapless handling off; a "Xing", "Info" or VBRI header frame
// is left out, as it carries no audio. From a file, or from bytes in memory
// (fed in one piece, as a stream without an end it could seek to).
PeerDecode DecodeWithMpg123(const std::string& path);
PeerDecode DecodeWithMpg123(const Bytes& stream);

// The same decode of bytes in memory with nothing collected: each block of
// output goes to `sink` as it comes (for timing the peer alone). True when it
// decoded to the end without an error.
using PeerSink = std::function<void(const float* samples, size_t count)>;
bool StreamWithMpg123(const Bytes& stream, const PeerSink& sink);

// Differences of two sample runs over the samples they both have from their
// starts, as fractions of full scale.
struct SampleDifference {
    double rms = 0;
    double max = 0;
    size_t compared = 0;
};
SampleDifference Difference(const float* a, const float* b, size_t count);
SampleDifference Difference(const std::vector<float>& a, const std::vector<float>& b);

// The full-accuracy limits of the decoder compliance test: RMS below
// 2^-15 / sqrt(12) and no sample off by 2^-14 or more.
bool WithinFullAccuracy(const SampleDifference& d);

// Raw interleaved float as mp3tool writes it.
std::vector<float> ReadFloatFile(const std::string& path);

} // namespace pylo::test
