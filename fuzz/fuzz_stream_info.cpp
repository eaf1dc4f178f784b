// Stream information over arbitrary priming bytes, and both seeks.
#include "mp3sdec/Mp3StreamInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    // The first eight bytes choose the stream length and the seek arguments.
    uint32_t length, time;
    std::memcpy(&length, data, 4);
    std::memcpy(&time, data + 4, 4);
    data += 8;
    size -= 8;
    size_t padded = 1;
    while (padded < size && padded < 65536)
        padded *= 2;
    std::vector<uint8_t> priming(data, data + std::min(size, padded));
    priming.resize(padded, 0);

    mp3sdec::Mp3StreamInfoHandle* handle = nullptr;
    if (mp3sdec::Mp3StreamInfoCreate(&handle) != 0)
        return 0;
    if (mp3sdec::Mp3StreamInfoParse(handle, priming.data(), priming.size(), length)) {
        const mp3sdec::Mp3StreamInfoBlock* b = mp3sdec::Mp3StreamInfoGetInfo(handle);
        const float percent = static_cast<float>(time % 12000) / 100.0f - 10.0f;
        mp3sdec::Mp3StreamInfoSeekPercent(handle, percent);
        mp3sdec::Mp3StreamInfoSeekTime(handle, time);
        mp3sdec::Mp3StreamInfoSeekTime(handle, b->durationMs);
    }
    // A size that is not a power of two is refused without reading.
    if (priming.size() > 2)
        mp3sdec::Mp3StreamInfoParse(handle, priming.data(), priming.size() - 1, length);
    mp3sdec::Mp3StreamInfoDestroy(handle);
    return 0;
}
