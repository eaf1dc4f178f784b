/*
 * Packs delay and original length into a big-endian record closed by a checksum, and converts an
 * input frame count to the output rate.
 */
#include "OriginalLengthRecord.h"

#include "pylo/bits/Crc.h"

#include <cmath>

namespace pylo::mp3senc {

OriginalLengthRecord BuildOriginalLengthRecord(uint32_t delay, uint32_t length) {
    OriginalLengthRecord r{};
    r[0] = kOriginalLengthMarker;
    r[1] = static_cast<uint8_t>(delay >> 8);
    r[2] = static_cast<uint8_t>(delay);
    for (int i = 0; i < 4; ++i)
        r[3 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    auto crc = bits::Crc::Record8();
    crc.UpdateBytes(r.data(), kOriginalLengthRecordSize - 1);
    r[9] = static_cast<uint8_t>(crc.Value());
    return r;
}

uint32_t OriginalLengthAtOutputRate(uint32_t inputFrames, bool overflow, double ratio) {
    if (overflow || !(ratio > 0.0))
        return kUnknownOriginalLength;
    // Rounds to the nearest frame; ratio is input rate over output rate, so 48,000 frames at
    // 48,000 / 44,100 give 44,100.
    const double length = std::floor(static_cast<double>(inputFrames) / ratio + 0.5);
    if (!(length < static_cast<double>(kUnknownOriginalLength)))
        return kUnknownOriginalLength;
    return static_cast<uint32_t>(length);
}

} // namespace pylo::mp3senc
