/*
 * Prints the stream properties that can be worked out from the start of a file and its length,
 * without decoding audio. Priming builds a padded block from the AudioSource's head, and the
 * stream info handle parses that block.
 */
#include "AudioSource.h"
#include "Commands.h"

#include "mp3sdec/Mp3StreamInfo.h"

#include <algorithm>
#include <cstdio>

namespace mp3tool {
namespace {

constexpr size_t kPrimingBytes = 8192;

// The first audio bytes, zero-padded to the next power of two, as the decoder
// primes its stream information.
std::vector<uint8_t> Priming(AudioSource& audio) {
    const std::vector<uint8_t> head = audio.Head(kPrimingBytes);
    // Doubling from 1 gives the padded size: 3000 bytes grow to 4096, 8192 stay as they are, and
    // an empty head still yields one zero byte.
    size_t size = 1;
    while (size < head.size())
        size *= 2;
    std::vector<uint8_t> priming(size, 0);
    std::copy(head.begin(), head.end(), priming.begin());
    return priming;
}

} // namespace

int StreamInfo(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: mp3tool streaminfo FILE\n");
        return 2;
    }
    AudioSource audio;
    if (!audio.Open(args[0])) {
        std::fprintf(stderr, "streaminfo: cannot open %s\n", args[0].c_str());
        return 1;
    }
    const std::vector<uint8_t> priming = Priming(audio);
    // Lengths beyond 32 bits are held at the largest value, since a plain cast would wrap a 5 GiB
    // length to 1 GiB.
    const uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(audio.Length(), 0xFFFFFFFFu));

    mp3sdec::Mp3StreamInfoHandle* handle = nullptr;
    if (mp3sdec::Mp3StreamInfoCreate(&handle) != 0) {
        std::fprintf(stderr, "streaminfo: out of memory\n");
        return 1;
    }
    const int parsed = mp3sdec::Mp3StreamInfoParse(handle, priming.data(), priming.size(), length);
    const mp3sdec::Mp3StreamInfoBlock* b = mp3sdec::Mp3StreamInfoGetInfo(handle);
    // The handle exists by now, so this exit has to destroy it too.
    if (!parsed || !b) {
        std::fprintf(stderr, "streaminfo: no MPEG audio stream in %s\n", args[0].c_str());
        mp3sdec::Mp3StreamInfoDestroy(handle);
        return 1;
    }
    std::printf("bitrate: %u\nchannels: %u\nsample_rate: %u\nduration_ms: %u\nvbr: %u\n"
                "vbr_header: %u\nseekable: %u\n",
                b->bitrate, b->channels, b->sampleRate, b->durationMs, b->vbr, b->vbrHeader,
                b->seekable);
    mp3sdec::Mp3StreamInfoDestroy(handle);
    return 0;
}

} // namespace mp3tool
