/*
 * Wires an input file to the Layer III core and writes what comes out as raw float. SourceInput
 * passes the AudioSource's bytes to the core, DecodeToEnd draws on them, and the write callback
 * stores each decoded frame while keeping the totals. The output file is closed before the results
 * are printed, so a failed write or read yields an error and no summary.
 */
#include "AudioSource.h"
#include "Commands.h"

#include <mp3core/CoreStatus.h>
#include <mp3core/DecodeToEnd.h>
#include <mp3core/Mp3Core.h>

#include <cstdio>

namespace mp3tool {

namespace core = pylo::mp3core;

namespace {

// The file's audio bytes as the core's input.
class SourceInput : public core::CoreInput {
  public:
    explicit SourceInput(AudioSource& source) : source_(source) {}
    const uint8_t* Bytes() const override { return source_.Bytes(); }
    size_t Available() const override { return source_.Available(); }
    void Consume(size_t count) override { source_.Consume(count); }

  private:
    // Borrowed, so the source must outlive this adapter.
    AudioSource& source_;
};

} // namespace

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
    SourceInput input(source);
    uint32_t rate = 0, channels = 0;
    uint64_t frames = 0;
    // f.samples counts values over all channels: 2304 values in stereo add 1152 to frames. rate
    // and channels keep those of the last frame.
    const auto write = [&](const core::DecodedFrame& f) {
        rate = f.sampleRate;
        channels = f.channels;
        std::fwrite(f.pcm, sizeof(float), f.samples, out);
        frames += f.samples / channels;
    };
    const core::CoreDecodeSummary summary = core::DecodeToEnd(handle, input, write);
    core::Mp3CoreDestroy(handle);
    // A failed write in the callback shows only in the stream's error flag, which must be read
    // before fclose ends the stream.
    const bool written = std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "core-decode: cannot write %s\n", args[1].c_str());
        return 1;
    }
    if (!source.Ok()) {
        std::fprintf(stderr, "core-decode: cannot read %s\n", args[0].c_str());
        return 1;
    }
    std::printf("sample_rate: %u\nchannels: %u\nframes: %llu\n", rate, channels,
                static_cast<unsigned long long>(frames));
    for (const auto& [word, count] : summary.statuses)
        std::printf("status_0x%08X: %u\n", word, count);
    // Only the last status decides the exit code; earlier ones just appear in the printed counts.
    return core::IsFatal(summary.lastStatus) ? 1 : 0;
}

} // namespace mp3tool
