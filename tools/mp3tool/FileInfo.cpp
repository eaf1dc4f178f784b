/*
 * Opens one file, has Mp3InfoParser read it and prints the stream's properties. A failed parse is
 * reported on standard error, yet the properties are still printed and the exit code becomes 1.
 */
#include "Commands.h"

#include "mp3info/Mp3InfoParser.h"

#include <cstdio>

namespace mp3tool {

int FileInfo(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: mp3tool fileinfo FILE\n");
        return 2;
    }
    std::FILE* f = std::fopen(args[0].c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "fileinfo: cannot open %s\n", args[0].c_str());
        return 1;
    }
    mp3info::Mp3InfoHandle* handle = nullptr;
    if (mp3info::Mp3InfoParser::Create(&handle) != 0) {
        std::fclose(f);
        std::fprintf(stderr, "fileinfo: out of memory\n");
        return 1;
    }
    // Kept until the end, because after a failed parse the handle must still be read and
    // destroyed.
    const int result = mp3info::Mp3InfoParser::Parse(handle, f);
    std::fclose(f);
    const mp3info::Mp3FileInfo* i = mp3info::Mp3InfoParser::GetInfo(handle);
    if (result != 0)
        std::fprintf(stderr, "fileinfo: no decodable MPEG audio stream found\n");
    std::printf("bitrate: %u\nchannels: %u\noutput_channels: %u\nsample_rate: %u\n"
                "output_sample_rate: %u\nduration_ms: %u\nvbr: %u\nvbr_header: %u\nmp3pro: %u\n",
                i->bitrate, i->channels, i->outputChannels, i->sampleRate, i->outputSampleRate,
                i->durationMs, i->vbr, i->vbrHeader, i->mp3Pro);
    // Comes after the printing, which reads the info obtained from this handle.
    mp3info::Mp3InfoParser::Destroy(handle);
    return result == 0 ? 0 : 1;
}

} // namespace mp3tool
