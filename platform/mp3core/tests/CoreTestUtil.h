/*
 * Decodes a whole MP3 byte string through the core and gathers what it delivers in one plain value
 * that tests can compare. DecodeAll feeds the bytes through an input object, and a callback
 * appends the samples and per-frame facts of each delivered frame to a Decoded. The using
 * declarations also bring the peer decoder, encoder and file helpers into the same namespace.
 */
#pragma once
#include "mp3core/CoreStatus.h"
#include "mp3core/DecodeToEnd.h"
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
    // A handle passed in as reuse is neither created nor destroyed here, so it stays with the
    // caller and can serve several decodes in a row.
    if (!h)
        core::Mp3CoreCreate(&h);
    core::CoreBufferInput input(data.data(), data.size(), chunk);
    core::CoreDecodeOptions options;
    options.ancillaryCapacity = 8192;
    options.callLimit = 10000000;
    const auto collect = [&d](const core::DecodedFrame& f) {
        // Channels and sample rate are overwritten by each frame and end up as those of the last
        // one; frameChannels keeps the value per frame.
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

// The signal of the encoder-made test streams (sox synth effects).
const char* const kNoiseAndTone = "pinknoise sine 523 gain -8";

} // namespace coretest
