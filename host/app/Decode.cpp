// decode FILE OUT.wav [--start N] [--frames M] [--block K]: reads the file
// through the module (selector 7 in blocks of K frames, 4,096 unless given)
// into a 32-bit float wave file written with the module's wave writer, then
// closes the reader (12). Prints the channels and frames written and the final
// length.
#include "Commands.h"
#include "ReadSession.h"

#include "plugin/FourCC.h"
#include "plugin/RiffWaveWriter.h"
#include "zorcore/ChannelLayout.h"
#include "zorcore/StreamException.h"
#include "zorcore/UString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace pylohost::app {

namespace {

// The largest frame count stands for no limit, so that reading goes on until the file ends.
struct DecodeOptions {
    std::string in, out;
    uint64_t start = 0;
    uint64_t frames = std::numeric_limits<uint64_t>::max();
    int32_t block = 4096;
};

// The minus sign is refused here because strtoull would accept "-1" and wrap it round to the
// largest value.
bool ParseNumber(const std::string& text, uint64_t max, uint64_t& out) {
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || *end != '\0' || v > max)
        return false;
    out = v;
    return true;
}

bool ParseOptions(const Args& args, DecodeOptions& o) {
    if (args.size() < 2)
        return false;
    o.in = args[0];
    o.out = args[1];
    for (size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return false;
        uint64_t v = 0;
        if (!ParseNumber(args[i + 1], std::numeric_limits<uint64_t>::max(), v))
            return false;
        if (args[i] == "--start")
            o.start = v;
        else if (args[i] == "--frames")
            o.frames = v;
        else if (args[i] == "--block" && v >= 1 && v <= (1u << 24))
            o.block = static_cast<int32_t>(v);
        else
            return false;
    }
    return true;
}

// Describes samples of four bytes with all 32 bits in use. Speaker positions are given for 1, 2
// and 6 channels; other counts keep the default channelIds.
pylo::WaveFormatInfo FloatFormat(int32_t channels, int32_t rate) {
    pylo::WaveFormatInfo f;
    f.sampleRate = static_cast<uint32_t>(rate);
    f.channels = channels;
    f.bytesPerSample = 4;
    f.bitsPerSample = 32;
    f.validBits = 32;
    f.encoding = pylo::kWaveEncodingFloat;
    if (channels == 1)
        f.channelIds = zormediatypes::CreateMonoChannelLayout();
    else if (channels == 2)
        f.channelIds = zormediatypes::CreateStereoChannelLayout();
    else if (channels == 6)
        f.channelIds = zormediatypes::CreateBroadcast51ChannelLayout();
    return f;
}

struct Result {
    uint64_t frames = 0;
    int64_t length = 0;
};

// Reads from the start position in blocks and appends them to the data chunk.
bool Transfer(ReadSession& reader, const DecodeOptions& o, pylo::RiffWaveWriter& wave,
              Result& result) {
    const int32_t channels = reader.format.channelCount;
    std::vector<float> interleaved;
    uint64_t position = o.start;
    result.length = reader.format.length;
    // One request for every block, so that its buffers are not made anew each time.
    HostReadRequest request(reader.session);
    // Ends when enough frames are written, on a failed read or on a short block. With --frames
    // 10000 and the default block, the requests are for 4096, 4096 and 1808 frames.
    while (result.frames < o.frames) {
        const int32_t want = static_cast<int32_t>(
            std::min<uint64_t>(static_cast<uint64_t>(o.block), o.frames - result.frames));
        const int32_t status = reader.Read(position, want, request);
        if (status != 0) {
            std::fprintf(stderr, "error: read status %d at frame %llu\n", status,
                         static_cast<unsigned long long>(position));
            return false;
        }
        // The reported count is capped at the request, because it decides how far the loop below
        // reads into the channel buffers.
        const uint64_t got = std::min<uint64_t>(request.framesRead, static_cast<uint64_t>(want));
        interleaved.resize(static_cast<size_t>(got) * static_cast<size_t>(channels));
        for (int32_t c = 0; c < channels; ++c) {
            const float* from = request.buffers[static_cast<size_t>(c)].data();
            // Sample i of channel c goes to index i * channels + c, so in stereo frame 3 of the
            // second channel lands at 7.
            float* to = interleaved.data() + c;
            for (uint64_t i = 0; i < got; ++i)
                to[i * static_cast<uint64_t>(channels)] = from[i];
        }
        wave.Stream().WriteBlock(interleaved.data(),
                                 static_cast<uint32_t>(interleaved.size() * sizeof(float)));
        result.frames += got;
        position += got;
        // The length from opening is only a starting value; the latest one that a read reports as
        // known replaces it.
        if (request.lengthKnown)
            result.length = static_cast<int64_t>(request.length);
        // A short block is taken as the end of the file. This also covers zero frames, where the
        // position would not move and the loop would repeat the same request for ever.
        if (got < static_cast<uint64_t>(want))
            break;
    }
    return true;
}

} // namespace

int Decode(const ModuleLibrary& module, const Args& args) {
    DecodeOptions o;
    if (!ParseOptions(args, o)) {
        std::fprintf(stderr, "usage: pylo-host decode FILE OUT.wav [--start N] [--frames M] "
                             "[--block K]\n");
        return 2;
    }
    ReadSession reader(module);
    if (!reader.Open(o.in)) {
        reader.PrintMessages();
        return 1;
    }
    // Messages are printed after a successful open as well, since a file can open and still have
    // something reported about it.
    reader.PrintMessages();
    Result result;
    try {
        // The output is opened only once the input has been, so a file that cannot be read does
        // not touch an existing output.
        pylo::RiffWaveWriter wave;
        wave.Open(zorcore::File(zorcore::FromUtf8(o.out)), pylo::kWaveId, true, false);
        wave.WriteFormat(FloatFormat(reader.format.channelCount, reader.format.sampleRate));
        const uint64_t data = wave.BeginChunk(pylo::DataChunkId());
        // The result is kept and tested only after the chunk and the file have been closed. A read
        // that fails halfway therefore still leaves the frames before it in a finished wave file,
        // although the exit code is 1.
        const bool ok = Transfer(reader, o, wave, result);
        wave.EndChunk(data);
        wave.Close(result.frames);
        if (!ok)
            return 1;
    } catch (const zorcore::StreamException& e) {
        // Stream failures from opening, writing or closing the output all end here, so the result
        // lines below appear only after a complete run.
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    std::printf("channels: %d\n", reader.format.channelCount);
    std::printf("frames: %llu\n", static_cast<unsigned long long>(result.frames));
    std::printf("length_frames: %lld\n", static_cast<long long>(result.length));
    return 0;
}

} // namespace pylohost::app
