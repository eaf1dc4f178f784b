/*
 * Picks the command named by the first argument from a table and returns its exit code. A missing
 * or unknown name prints the usage list and returns 2.
 */
#include "Commands.h"

#include <cstdio>
#include <cstring>

namespace {

// The usage texts are repeated in the commands' own error messages, so change both together.
const mp3tool::Command kCommands[] = {
    {"core-decode", "core-decode IN OUT.f32", mp3tool::CoreDecode},
    {"streaminfo", "streaminfo FILE", mp3tool::StreamInfo},
    {"fileinfo", "fileinfo FILE", mp3tool::FileInfo},
    {"decode", "decode FILE OUT.f32 [--mode 0|6] [--trim]", mp3tool::Decode},
    {"encode", "encode IN.wav OUT.mp3 (--bitrate BPS | --quality Q) [--no-record]",
     mp3tool::Encode},
};

int Usage() {
    std::fprintf(stderr, "usage: mp3tool COMMAND ...\n");
    for (const auto& c : kCommands)
        std::fprintf(stderr, "  mp3tool %s\n", c.usage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    for (const auto& c : kCommands) {
        // The command sees only what follows its name; with nothing after it, the range is empty.
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(mp3tool::Args(argv + 2, argv + argc));
    }
    return Usage();
}
