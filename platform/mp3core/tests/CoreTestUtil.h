#pragma once
#include "mp3core/CoreStatus.h"
#include "mp3core/Mp3Core.h"

#include "FileBytes.h"
#include "LameFiles.h"
#include "Mpg123Reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace coretest {

namespace core = pylo::mp3core;

using pylo::test::DecodeWithMpg123;
using pylo::test::Difference;
using pylo::test::LameFileSpec;
using pylo::test::LameStream;
using pylo::test::PeerDecode;
using pylo::test::ReadFileBytesOrEmpty;
using pylo::test::SampleDifference;

struct Decoded {
    std::vector<float> pcm;
    unsigned channels = 0, sampleRate = 0, frames = 0;
    std::map<uint32_t, unsigned> statuses;
    std::vector<std::vector<uint8_t>> ancillary; // per delivered frame
    std::vector<uint32_t> frameStatus;           // per delivered frame
    std::vector<unsigned> frameChannels;         // per delivered frame
};

// Feeds `data` in chunks of `chunk` bytes (0: as much as fits) and decodes to the end.
inline Decoded DecodeAll(const std::vector<uint8_t>& data, size_t chunk = 0,
                         core::Mp3CoreHandle reuse = nullptr) {
    Decoded d;
    core::Mp3CoreHandle h = reuse;
    if (!h)
        core::Mp3CoreCreate(&h);
    std::vector<float> pcm(core::kMp3CoreMaxFrameBytes / 4);
    std::vector<uint8_t> anc(8192);
    size_t fed = 0;
    if (data.empty())
        core::Mp3CoreSetEndOfInput(h);
    for (int guard = 0; guard < 10000000; ++guard) {
        core::Mp3CoreDecodeArgs a;
        a.pcm = pcm.data();
        a.pcmCapacityBytes = core::kMp3CoreMaxFrameBytes;
        a.ancillary = anc.data();
        a.ancillaryCapacity = static_cast<uint32_t>(anc.size());
        const uint32_t st = core::Mp3CoreDecode(h, a);
        if (st == core::status::kSyncEof)
            break;
        if (st != core::status::kOk)
            ++d.statuses[st];
        if (core::IsFatal(st))
            break;
        if (st == core::status::kSyncSearched || st == core::status::kSyncNeedData) {
            size_t want = chunk ? std::min(chunk, data.size() - fed) : data.size() - fed;
            size_t taken = 0;
            core::Mp3CoreFeed(h, data.data() + fed, want, &taken);
            fed += taken;
            if (fed == data.size())
                core::Mp3CoreSetEndOfInput(h);
            continue;
        }
        if (a.pcmBytes) {
            uint32_t info[core::kInfoWords];
            core::Mp3CoreFrameInfo(h, info);
            d.channels = info[core::kInfoChannels];
            d.sampleRate = info[core::kInfoSampleRate];
            d.pcm.insert(d.pcm.end(), pcm.begin(), pcm.begin() + a.pcmBytes / 4);
            d.ancillary.emplace_back(anc.begin(), anc.begin() + a.ancillaryCount);
            d.frameStatus.push_back(st);
            d.frameChannels.push_back(d.channels);
            ++d.frames;
        }
    }
    if (!reuse)
        core::Mp3CoreDestroy(h);
    return d;
}

// The signal of the encoder-made test streams (sox synth effects).
const char* const kNoiseAndTone = "pinknoise sine 523 gain -8";

} // namespace coretest
