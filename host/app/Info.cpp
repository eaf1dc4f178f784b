// info FILE: open the file (selector 5), describe it (6), fetch the tag
// regions it announced (10) and close it (12); prints the format, the texts
// the module showed and the tag bytes the host received.
#include "Commands.h"
#include "ReadSession.h"

#include "zorcore/UString.h"

#include <cstdio>

namespace pylohost::app {

namespace {

// Fetches every announced region of one kind whole; the bytes that arrived.
uint64_t RegionBytes(ReadSession& reader, int32_t kind) {
    for (const HostChunk& chunk : reader.format.chunks) {
        if (chunk.kind != kind)
            continue;
        std::vector<uint8_t> bytes;
        return reader.ReadRegion(static_cast<uint64_t>(kind), 0, chunk.size, bytes) == 0
                   ? bytes.size()
                   : 0;
    }
    return 0;
}

} // namespace

int Info(const ModuleLibrary& module, const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: pylo-host info FILE\n");
        return 2;
    }
    ReadSession reader(module);
    const bool opened = reader.Open(args[0]);
    if (opened) {
        std::printf("channels: %d\n", reader.format.channelCount);
        std::printf("sample_rate: %d\n", reader.format.sampleRate);
        std::printf("length_frames: %lld\n", static_cast<long long>(reader.format.length));
        std::printf("bitrate: %d\n", reader.open.bitrate);
        std::printf("description: %s\n", zorcore::ToUtf8(reader.open.description).c_str());
        std::printf("settings: %s\n", zorcore::ToUtf8(reader.format.settingsText).c_str());
    }
    reader.PrintMessages();
    if (opened) {
        std::printf("id3v2_bytes: %llu\n", static_cast<unsigned long long>(RegionBytes(reader, 2)));
        std::printf("id3v1_bytes: %llu\n", static_cast<unsigned long long>(RegionBytes(reader, 1)));
    }
    return opened ? 0 : 1;
}

} // namespace pylohost::app
