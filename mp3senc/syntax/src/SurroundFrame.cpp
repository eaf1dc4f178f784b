/*
 * Builds and recognises frames made of a four-byte head and a payload. BuildSurroundFrame packs a
 * sync byte, a marker, an eight-bit total length and a 12-bit CRC over the payload;
 * SurroundFrameLengthAt checks those same fields at one position, and FindSurroundFrame tries it
 * at successive positions.
 */
#include "mp3ssyntax/SurroundFrame.h"

#include "pylo/bits/Crc.h"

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
    // The length counts the head too and straddles two bytes: 89 is 0x59, so head[1] ends in 5 and
    // head[2] starts with 9.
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
    // Adding to i, not subtracting from count, keeps a buffer shorter than a head from wrapping
    // around. A false sync moves the search on by one byte, so a real frame overlapping it is
    // still found.
    for (size_t i = 0; i + kSurroundHeadBytes < count; ++i) {
        if (auto length = SurroundFrameLengthAt(bytes, count, i))
            return SurroundFrameSpan{i, *length};
    }
    return std::nullopt;
}

std::vector<uint8_t> BuildSurroundFrame(const uint8_t* payload, size_t count) {
    // An oversized payload yields an empty vector, not a truncated frame.
    if (count > kMaxSurroundPayload)
        return {};
    const size_t length = count + kSurroundHeadBytes;
    const unsigned crc = SurroundFrameCrc12(payload, count);
    std::vector<uint8_t> frame;
    frame.reserve(length);
    frame.push_back(kSurroundSync);
    frame.push_back(static_cast<uint8_t>(kSurroundMarker << 4 | length >> 4));
    frame.push_back(static_cast<uint8_t>((length & 0x0F) << 4 | crc >> 8));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.insert(frame.end(), payload, payload + count);
    return frame;
}

} // namespace mp3s
