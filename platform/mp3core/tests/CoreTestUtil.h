#pragma once
#include "mp3core/CoreStatus.h"
#include "mp3core/DecodeToEnd.h"
#include "mp3core/Mp3Core.h"

#include "FileBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace coretest {

namespace core = pylo::mp3core;

using pylo::test::ReadFileBytesOrEmpty;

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
    core::CoreBufferInput input(data.data(), data.size(), chunk);
    core::CoreDecodeOptions options;
    options.ancillaryCapacity = 8192;
    options.callLimit = 10000000;
    const auto collect = [&d](const core::DecodedFrame& f) {
        d.channels = f.channels;
        d.sampleRate = f.sampleRate;
        d.pcm.insert(d.pcm.end(), f.pcm, f.pcm + f.samples);
        d.ancillary.emplace_back(f.ancillary, f.ancillary + f.ancillaryCount);
        d.frameStatus.push_back(f.status);
        d.frameChannels.push_back(f.channels);
        ++d.frames;
    };
    d.statuses = core::DecodeToEnd(h, input, collect, options).statuses;
    if (!reuse)
        core::Mp3CoreDestroy(h);
    return d;
}

struct Difference {
    double rms = 0, max = 0;
    size_t compared = 0;
};

inline Difference Compare(const std::vector<float>& a, const std::vector<double>& b,
                          size_t offsetA = 0) {
    Difference diff;
    double sum = 0;
    for (size_t i = 0; i + offsetA < a.size() && i < b.size(); ++i) {
        const double d = a[i + offsetA] - b[i];
        sum += d * d;
        diff.max = std::max(diff.max, std::fabs(d));
        ++diff.compared;
    }
    diff.rms = diff.compared ? std::sqrt(sum / diff.compared) : 0;
    return diff;
}

} // namespace coretest

namespace coretest {

// Encodes a short test signal with the `lame` command; returns the stream bytes.
inline std::vector<uint8_t> MakeEncoderStream(const std::string& name, const std::string& rate,
                                              int channels, const std::string& lameArgs,
                                              const std::string& seconds = "1") {
    const std::string dir = ::testing::TempDir();
    const std::string wav = dir + "/" + name + ".wav", mp3 = dir + "/" + name + ".mp3";
    const std::string cmd = "sox -R -n -r " + rate + " -c " + std::to_string(channels) + " -b 16 " +
                            wav + " synth " + seconds +
                            " pinknoise sine 523 gain -8 2>/dev/null && lame --quiet " + lameArgs +
                            " " + wav + " " + mp3;
    if (std::system(cmd.c_str()) != 0)
        return {};
    return ReadFileBytesOrEmpty(mp3);
}

} // namespace coretest
