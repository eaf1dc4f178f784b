#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pylo::test {

// A plain PCM wave file's contents: interleaved samples at full scale 1.0.
struct PcmWave {
    int32_t sampleRate = 0;
    int32_t channels = 0;
    std::vector<float> samples;

    size_t FrameCount() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Writes a RIFF wave file with 8, 16, 24-bit integer or 32-bit float samples,
// in the extensible form with that channel mask when the mask is not 0.
// Aborts the test program when the file cannot be written.
void WritePcmWave(const std::string& path, const PcmWave& wave, int bitsPerSample,
                  uint32_t extensibleChannelMask = 0);

// Reads a RIFF wave file of 8, 16, 24-bit integer or 32-bit float samples
// (format tag 1, 3, or the extensible form of either). Aborts on anything else.
PcmWave ReadPcmWave(const std::string& path);

} // namespace pylo::test
