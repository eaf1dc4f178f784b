#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pylohost::app {

// A PCM wave file as the host hands it to a writer: one byte array per
// channel in the host's sample type (10 unsigned 8-bit, 20 signed 16-bit,
// 30 signed 24-bit, 40 32-bit float).
struct WaveInput {
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t sampleType = 0;
    uint64_t frames = 0;
    std::vector<std::vector<uint8_t>> channelBytes;

    size_t BytesPerSample() const;
};

// Reads a RIFF wave file with format tag 1 (8, 16 or 24-bit) or 3 (32-bit
// float), also in the extensible form. False with a message otherwise.
bool ReadWaveInput(const std::string& path, WaveInput& wave, std::string& error);

} // namespace pylohost::app
