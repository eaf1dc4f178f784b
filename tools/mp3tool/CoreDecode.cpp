#include "AudioSource.h"
#include "Commands.h"

#include <mp3core/CoreStatus.h>
#include <mp3core/Mp3Core.h>

#include <cstdio>
#include <map>
#include <vector>

namespace mp3tool {

namespace core = pylo::mp3core;

// Decodes a whole file (its ID3 tags skipped) through the Layer III core to raw
// interleaved float.
int CoreDecode(const Args& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mp3tool core-decode IN OUT.f32\n");
        return 2;
    }
    AudioSource source;
    if (!source.Open(args[0])) {
        std::fprintf(stderr, "core-decode: cannot read %s\n", args[0].c_str());
        return 1;
    }
    FILE* out = std::fopen(args[1].c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "core-decode: cannot write %s\n", args[1].c_str());
        return 1;
    }
    core::Mp3CoreHandle handle = nullptr;
    if (core::Mp3CoreCreate(&handle) != core::status::kOk) {
        std::fclose(out);
        return 1;
    }
    std::vector<float> pcm(core::kMp3CoreMaxFrameBytes / 4);
    std::map<uint32_t, unsigned> statuses;
    uint64_t frames = 0;
    uint32_t info[core::kInfoWords] = {};
    uint32_t rate = 0, channels = 0;
    bool failed = false;
    for (;;) {
        core::Mp3CoreDecodeArgs call;
        call.pcm = pcm.data();
        call.pcmCapacityBytes = core::kMp3CoreMaxFrameBytes;
        const uint32_t st = core::Mp3CoreDecode(handle, call);
        if (st == core::status::kSyncEof)
            break;
        if (st != core::status::kOk)
            ++statuses[st];
        if (core::IsFatal(st)) {
            failed = true;
            break;
        }
        if (st == core::status::kSyncSearched || st == core::status::kSyncNeedData) {
            size_t taken = 0;
            core::Mp3CoreFeed(handle, source.Bytes(), source.Available(), &taken);
            source.Consume(taken);
            if (source.Available() == 0)
                core::Mp3CoreSetEndOfInput(handle);
            continue;
        }
        if (call.pcmBytes > 0) {
            core::Mp3CoreFrameInfo(handle, info);
            rate = info[core::kInfoSampleRate];
            channels = info[core::kInfoChannels];
            std::fwrite(pcm.data(), 1, call.pcmBytes, out);
            frames += call.pcmBytes / 4 / channels;
        }
    }
    core::Mp3CoreDestroy(handle);
    std::fclose(out);
    std::printf("sample_rate: %u\nchannels: %u\nframes: %llu\n", rate, channels,
                static_cast<unsigned long long>(frames));
    for (const auto& [word, count] : statuses)
        std::printf("status_0x%08X: %u\n", word, count);
    return failed ? 1 : 0;
}

} // namespace mp3tool
