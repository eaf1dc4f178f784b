// Feeds the Layer III decoder core in chunks chosen by the fuzzer: the first
// bytes of the input pick the chunk sizes, the rest is the stream.
#include <mp3core/CoreStatus.h>
#include <mp3core/Mp3Core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace core = pylo::mp3core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    const uint8_t chunkSeed[3] = {data[0], data[1], data[2]};
    const bool request = data[3] & 1;
    const uint32_t ancillaryCapacity = (data[3] >> 1) * 37u;
    data += 4;
    size -= 4;
    core::Mp3CoreHandle h = nullptr;
    if (core::Mp3CoreCreate(&h) != core::status::kOk)
        return 0;
    std::vector<float> pcm(core::kMp3CoreMaxFrameBytes / 4);
    std::vector<uint8_t> ancillary(ancillaryCapacity + 1);
    size_t fed = 0;
    unsigned step = 0;
    if (size == 0)
        core::Mp3CoreSetEndOfInput(h);
    for (int guard = 0; guard < 100000; ++guard) {
        uint32_t delay = 0, length = 0;
        core::Mp3CoreDecodeArgs a;
        a.pcm = pcm.data();
        a.pcmCapacityBytes = core::kMp3CoreMaxFrameBytes;
        a.ancillary = ancillary.data();
        a.ancillaryCapacity = ancillaryCapacity;
        a.lengthRequest = request;
        a.delay = &delay;
        a.length = &length;
        const uint32_t st = core::Mp3CoreDecode(h, a);
        if (st == core::status::kSyncEof || core::IsFatal(st))
            break;
        if (st == core::status::kSyncSearched || st == core::status::kSyncNeedData) {
            const size_t chunk = 1 + chunkSeed[step++ % 3] * 7u;
            const size_t want = chunk < size - fed ? chunk : size - fed;
            size_t taken = 0;
            core::Mp3CoreFeed(h, data + fed, want, &taken);
            fed += taken;
            if (fed == size)
                core::Mp3CoreSetEndOfInput(h);
        }
    }
    size_t count = 0;
    core::Mp3CoreFetchAncillary(h, ancillary.data(), ancillary.size(), &count);
    core::Mp3CoreDestroy(h);
    return 0;
}
