/*
 * Serialises the wave format into 30 bytes, each field least significant byte first and in call
 * order, independent of host byte order and struct padding. A shared cursor advances by each
 * field's own size, so changing one field's type shifts everything after it.
 */
#include "mp3sdec/Mp3WaveFormat.h"

namespace mp3sdec {
namespace {

template <typename T> void PutLittle(uint8_t*& p, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        *p++ = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

std::array<uint8_t, 30> Mp3WaveFormat::ToBytes() const {
    std::array<uint8_t, 30> out{};
    uint8_t* p = out.data();
    PutLittle(p, formatTag);
    PutLittle(p, channels);
    PutLittle(p, samplesPerSecond);
    PutLittle(p, averageBytesPerSecond);
    PutLittle(p, blockAlign);
    PutLittle(p, bitsPerSample);
    PutLittle(p, extensionSize);
    PutLittle(p, id);
    PutLittle(p, flags);
    PutLittle(p, blockSize);
    PutLittle(p, framesPerBlock);
    PutLittle(p, codecDelay);
    return out;
}

} // namespace mp3sdec
