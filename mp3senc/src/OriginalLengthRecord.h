#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace pylo::mp3senc {

// The 10-byte record in the first frame's ancillary data that lets a reader drop
// the encoder delay and the trailing padding: marker, delay (16 bits), length
// (32 bits), two zero bytes, CRC-8 of the nine bytes before it.
constexpr size_t kOriginalLengthRecordSize = 10;
constexpr uint8_t kOriginalLengthMarker = 0xB4;
constexpr uint32_t kUnknownOriginalLength = 0xFFFFFFFFu;

using OriginalLengthRecord = std::array<uint8_t, kOriginalLengthRecordSize>;

// Delay keeps its low 16 bits; both words are written high byte first.
OriginalLengthRecord BuildOriginalLengthRecord(uint32_t delay, uint32_t length);

// What the encoder writes while the length is not yet known.
inline OriginalLengthRecord OriginalLengthPlaceholder() {
    return BuildOriginalLengthRecord(0, kUnknownOriginalLength);
}

// Input samples per channel counted at the input rate, as samples at the output
// rate (rounded to nearest); kUnknownOriginalLength after an overflow of the count
// or when the result does not fit 32 bits.
uint32_t OriginalLengthAtOutputRate(uint32_t inputFrames, bool overflow, double ratio);

} // namespace pylo::mp3senc
