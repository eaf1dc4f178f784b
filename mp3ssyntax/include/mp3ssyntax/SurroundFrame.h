#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace mp3s {

// The frame that carries one MP3 frame's side information in its ancillary
// data: sync byte, marker 3, 8-bit length counting the 4-byte head, 12-bit
// CRC over the payload, then the payload.
constexpr uint8_t kSurroundSync = 0xCF;
constexpr unsigned kSurroundMarker = 3;
constexpr size_t kSurroundHeadBytes = 4;
constexpr size_t kMaxSurroundPayload = 255 - kSurroundHeadBytes;

// CRC-12 (generator 0x80F, preset 0xFFF, no reflection) over payload bytes.
uint16_t SurroundFrameCrc12(const uint8_t* payload, size_t count);

// Position and whole length (head included) of a frame within a byte run.
struct SurroundFrameSpan {
    size_t offset;
    size_t length;
};

// The whole length of a valid frame starting at `position`, if one does:
// sync byte, marker, a length of at least the head that fits in `count`, and
// a matching CRC.
std::optional<size_t> SurroundFrameLengthAt(const uint8_t* bytes, size_t count, size_t position);

// The first valid frame in the run, searched from every start position that
// leaves at least five bytes.
std::optional<SurroundFrameSpan> FindSurroundFrame(const uint8_t* bytes, size_t count);

// Writes the head and the payload into `out` (room for `capacity` bytes) and
// returns the whole length; 0 when the payload is longer than the length
// field can carry or the frame does not fit.
size_t WriteSurroundFrameHead(const uint8_t* payload, size_t count, uint8_t* out, size_t capacity);

// The frame around `payload`; empty when the payload is longer than the
// length field can carry.
std::vector<uint8_t> BuildSurroundFrame(const uint8_t* payload, size_t count);

} // namespace mp3s
