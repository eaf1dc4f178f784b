#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace pylohost::app {

// A PCM wave file as the host hands it to a writer, block by block: one byte
// array per channel in the host's sample type (10 unsigned 8-bit, 20 signed
// 16-bit, 30 signed 24-bit, 40 32-bit float).
struct WaveInput {
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t sampleType = 0;
    uint64_t frames = 0;
    // The block ReadWaveBlock read last.
    std::vector<std::vector<uint8_t>> channelBytes;
    // The open file and where its sample frames begin.
    std::ifstream file;
    uint64_t dataOffset = 0;

    size_t BytesPerSample() const;
};

// Opens a RIFF wave file with format tag 1 (8, 16 or 24-bit) or 3 (32-bit
// float), also in the extensible form, and reads its format. False with a
// message otherwise.
bool ReadWaveInput(const std::string& path, WaveInput& wave, std::string& error);

// Reads sample frames [first, first + count) into wave.channelBytes (count
// within wave.frames). False when the file could not be read.
bool ReadWaveBlock(WaveInput& wave, uint64_t first, uint64_t count);

} // namespace pylohost::app
