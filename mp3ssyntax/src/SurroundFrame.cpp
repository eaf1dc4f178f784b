/*
 * Finds and builds surround frames: a four-byte head with sync byte, 4-bit marker, 8-bit length
 * and 12-bit CRC, followed by the payload the CRC covers. The search tries one position after
 * another and computes the CRC only where sync, marker and length already fit. Writing uses the
 * same layout.
 */
#include "mp3ssyntax/SurroundFrame.h"

#include "pylo/bits/Crc.h"

#include <algorithm>

namespace mp3s {

uint16_t SurroundFrameCrc12(const uint8_t* payload, size_t count) {
    pylo::bits::Crc crc = pylo::bits::Crc::Surround12();
    crc.UpdateBytes(payload, count);
    return static_cast<uint16_t>(crc.Value());
}

std::optional<size_t> SurroundFrameLengthAt(const uint8_t* bytes, size_t count, size_t position) {
    if (position + kSurroundHeadBytes > count)
        return std::nullopt;
    const uint8_t* head = bytes + position;
    if (head[0] != kSurroundSync || (head[1] >> 4) != kSurroundMarker)
        return std::nullopt;
    // The length straddles two bytes and includes the head: low nibble 6 in head[1] and high
    // nibble 4 in head[2] make 0x64, a frame of 100 bytes.
    const size_t length = static_cast<size_t>((head[1] & 0x0F) << 4 | head[2] >> 4);
    // A length below the head's own four bytes cannot be a frame.
    if (length < kSurroundHeadBytes || position + length > count)
        return std::nullopt;
    const unsigned crc = (head[2] & 0x0Fu) << 8 | head[3];
    if (SurroundFrameCrc12(head + kSurroundHeadBytes, length - kSurroundHeadBytes) != crc)
        return std::nullopt;
    return length;
}

std::optional<SurroundFrameSpan> FindSurroundFrame(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i + kSurroundHeadBytes < count; ++i) {
        if (auto length = SurroundFrameLengthAt(bytes, count, i))
            return SurroundFrameSpan{i, *length};
    }
    return std::nullopt;
}

size_t WriteSurroundFrameHead(const uint8_t* payload, size_t count, uint8_t* out, size_t capacity) {
    // Both refusals come before out is touched, and 0 cannot be mistaken for a frame, whose length
    // is at least the head's.
    if (count > kMaxSurroundPayload)
        return 0;
    const size_t length = count + kSurroundHeadBytes;
    if (length > capacity)
        return 0;
    const unsigned crc = SurroundFrameCrc12(payload, count);
    out[0] = kSurroundSync;
    out[1] = static_cast<uint8_t>(kSurroundMarker << 4 | length >> 4);
    out[2] = static_cast<uint8_t>((length & 0x0F) << 4 | crc >> 8);
    out[3] = static_cast<uint8_t>(crc & 0xFF);
    std::copy(payload, payload + count, out + kSurroundHeadBytes);
    return length;
}

std::vector<uint8_t> BuildSurroundFrame(const uint8_t* payload, size_t count) {
    std::vector<uint8_t> frame(count + kSurroundHeadBytes);
    // A refused payload returns 0, which shrinks the vector to empty; callers see the failure that
    // way.
    frame.resize(WriteSurroundFrameHead(payload, count, frame.data(), frame.size()));
    return frame;
}

} // namespace mp3s
