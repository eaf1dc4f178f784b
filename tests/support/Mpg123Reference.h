#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace pylo::test {

// A peer's decode of a whole file: interleaved float at full scale 1.0.
struct PeerDecode {
    bool ok = false;
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// libmpg123 with gapless handling off; a "Xing", "Info" or VBRI header frame
// is left out, as it carries no audio.
PeerDecode DecodeWithMpg123(const std::string& path);

// Differences of two equally long sample runs, as fractions of full scale.
struct SampleDifference {
    double rms = 0;
    double max = 0;
};
SampleDifference Difference(const float* a, const float* b, size_t count);

// The full-accuracy limits of the decoder compliance test: RMS below
// 2^-15 / sqrt(12) and no sample off by 2^-14 or more.
bool WithinFullAccuracy(const SampleDifference& d);

// Raw interleaved float as mp3tool writes it.
std::vector<float> ReadFloatFile(const std::string& path);

} // namespace pylo::test
