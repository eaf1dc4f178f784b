#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace mp3sdec {

// The MPEG Layer-3 wave format record the pre-scan fills: a 30-byte
// little-endian record (wave format head plus the Layer-3 extension).
struct Mp3WaveFormat {
    enum : uint32_t {
        kPaddingAlways = 0x1,
        kPaddingNever = 0x2,
        kCrcAlways = 0x10,
        kCrcNever = 0x20,
        kVariableBitrate = 0x100,
    };
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extensionSize = 0;
    uint16_t id = 0;
    uint32_t flags = 0;
    uint16_t blockSize = 0;
    uint16_t framesPerBlock = 0;
    uint16_t codecDelay = 0;

    std::array<uint8_t, 30> ToBytes() const;
};

} // namespace mp3sdec
