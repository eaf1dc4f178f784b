// encode IN.wav OUT.mp3 [--settings TEXT] [--tags-from FILE] [--policy P]
// [--block N] [--negotiate no]: writes a wave file through the module as the
// host would: the default format (13), the negotiation of the wave's format
// (14; skipped with --negotiate no, so that the settings go to the writer as
// given), then begin-write (17), the samples in blocks (18) and end-write (19). The test
// host does not resample: it writes at the wave's own rate and the encoder
// converts. --tags-from hands the ID3v2 tag and ID3v1 trailer of another file
// to the writer as the host's metadata chunks.
#include "CommandOptions.h"
#include "WaveInput.h"
#include "pylo/host/PyloEntry.h"

#include "pylohost/HostRequests.h"
#include "zorcore/UString.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace pylohost::app {

namespace {

// The tags of a file, found the simple way: "ID3" with its size field at the
// start, "TAG" in the last 128 bytes.
bool AddTagChunks(const std::string& path, HostFileFormat& start, HostFileFormat& end) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() >= 10 && std::memcmp(bytes.data(), "ID3", 3) == 0) {
        const size_t size = (size_t{bytes[6]} << 21) | (size_t{bytes[7]} << 14) |
                            (size_t{bytes[8]} << 7) | bytes[9];
        const size_t length = std::min(bytes.size(), size + 10);
        HostChunk chunk;
        chunk.type = pylo::host::kId3v2TagChunkType;
        chunk.bytes.assign(bytes.begin(), bytes.begin() + length);
        chunk.size = chunk.bytes.size();
        start.chunks.push_back(chunk);
    }
    if (bytes.size() >= 128 && std::memcmp(bytes.data() + bytes.size() - 128, "TAG", 3) == 0) {
        HostChunk chunk;
        chunk.type = pylo::host::kId3v1TrailerChunkType;
        chunk.bytes.assign(bytes.end() - 128, bytes.end());
        chunk.size = 128;
        end.chunks.push_back(chunk);
    }
    return true;
}

void PrintMessages(const HostSession& session) {
    for (const std::string& e : session.sink.errors)
        std::printf("error-message: %s\n", e.c_str());
}

// Selector 14 on the wave's format; gives the settings text to write with.
std::u16string Negotiate(const ModuleLibrary& module, HostSession& session, const WaveInput& wave,
                         const std::string& settings, int32_t policy) {
    HostFileFormat defaults(session);
    module.Call(pylo::host::kSelectorDefaultWriteFormat, nullptr,
                static_cast<pylo::host::FileFormat*>(&defaults));
    HostFileFormat format(session);
    format.channelCount = wave.channels;
    format.sampleRate = wave.sampleRate;
    format.sampleType = wave.sampleType;
    format.length = static_cast<int64_t>(wave.frames);
    format.settingsText = zorcore::FromUtf8(settings);
    HostFormatNegotiation negotiation(session, format);
    negotiation.policy = policy;
    const int32_t status = module.Call(pylo::host::kSelectorNegotiateExportFormat, nullptr,
                                       static_cast<pylo::host::FormatNegotiation*>(&negotiation));
    std::printf("negotiation-status: %d\n", status);
    std::printf("negotiated-rate: %d\n", format.sampleRate);
    return format.settingsText;
}

} // namespace

int Encode(const ModuleLibrary& module, const Args& args) {
    const CommandOptions options("encode", args, 2,
                                 {"settings", "tags-from", "policy", "block", "negotiate"});
    int32_t policy = 2, block = 4096;
    if (!options.Ok() || !options.Number("policy", policy) || !options.Number("block", block))
        return 2;
    if (block < 1) {
        std::fprintf(stderr, "encode: --block must be at least 1\n");
        return 2;
    }
    WaveInput wave;
    std::string error;
    if (!ReadWaveInput(options.Positional(0), wave, error)) {
        std::fprintf(stderr, "encode: %s\n", error.c_str());
        return 1;
    }
    const StartedModule started(module);
    if (!started.Ok())
        return 1;

    HostSession session;
    HostFileFormat format(session);
    HostFileFormat endFormat(session);
    format.channelCount = wave.channels;
    format.sampleRate = wave.sampleRate;
    format.sampleType = wave.sampleType;
    format.length = static_cast<int64_t>(wave.frames);
    format.settingsText = options.Text("negotiate") == "no"
                              ? zorcore::FromUtf8(options.Text("settings"))
                              : Negotiate(module, session, wave, options.Text("settings"), policy);
    if (options.Has("tags-from") && !AddTagChunks(options.Text("tags-from"), format, endFormat)) {
        std::fprintf(stderr, "encode: cannot read %s\n", options.Text("tags-from").c_str());
        return 1;
    }

    HostWriteStartRequest start(session, format);
    start.path = zorcore::FromUtf8(options.Positional(1));
    const int32_t begin = module.Call(pylo::host::kSelectorBeginWrite, nullptr,
                                      static_cast<pylo::host::WriteStartRequest*>(&start));
    std::printf("settings: %s\n", LineText(format.settingsText).c_str());
    std::printf("description: %s\n", LineText(start.description).c_str());
    std::printf("begin-status: %d\n", begin);
    if (begin != 0) {
        PrintMessages(session);
        return 1;
    }

    int32_t status = 0;
    uint64_t written = 0;
    while (written < wave.frames && status == 0) {
        HostSampleBlock samples(session, format);
        samples.position = written;
        samples.frameCount = std::min<uint64_t>(block, wave.frames - written);
        if (!ReadWaveBlock(wave, written, samples.frameCount)) {
            std::fprintf(stderr, "encode: cannot read %s\n", options.Positional(0).c_str());
            status = -1;
            break;
        }
        for (const auto& channel : wave.channelBytes)
            samples.channels.push_back(channel.data());
        status = module.Call(pylo::host::kSelectorWriteSamples, start.writeHandle,
                             static_cast<pylo::host::SampleBlock*>(&samples));
        if (status == 0)
            written += samples.frameCount;
    }
    std::printf("write-status: %d\n", status);

    HostWriteEndRequest end(session, endFormat);
    const int32_t finish = module.Call(pylo::host::kSelectorEndWrite, start.writeHandle,
                                       static_cast<pylo::host::WriteEndRequest*>(&end));
    std::printf("end-status: %d\n", finish);
    std::printf("frames: %llu\n", static_cast<unsigned long long>(written));
    PrintMessages(session);
    return status == 0 && finish == 0 ? 0 : 1;
}

} // namespace pylohost::app
