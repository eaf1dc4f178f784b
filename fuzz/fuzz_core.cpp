// Feeds the Layer III decoder core in chunks chosen by the fuzzer: the first
// bytes of the input pick the chunk sizes, the rest is the stream.
#include <mp3core/CoreStatus.h>
#include <mp3core/DecodeToEnd.h>
#include <mp3core/Mp3Core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace core = pylo::mp3core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    const uint8_t chunkSeed[3] = {data[0], data[1], data[2]};
    core::CoreDecodeOptions options;
    options.lengthRequest = data[3] & 1;
    options.ancillaryCapacity = (data[3] >> 1) * 37u;
    options.callLimit = 100000;
    data += 4;
    size -= 4;
    core::Mp3CoreHandle h = nullptr;
    if (core::Mp3CoreCreate(&h) != core::status::kOk)
        return 0;
    core::CoreBufferInput input(data, size,
                                [&chunkSeed](size_t step) { return 1 + chunkSeed[step % 3] * 7u; });
    core::DecodeToEnd(h, input, {}, options);
    std::vector<uint8_t> ancillary(options.ancillaryCapacity + 1);
    size_t count = 0;
    core::Mp3CoreFetchAncillary(h, ancillary.data(), ancillary.size(), &count);
    core::Mp3CoreDestroy(h);
    return 0;
}
