// decode FILE OUT.f32 [--mode 0|6] [--trim]: the decoder handle on its own,
// primed and fed as the reader does, to raw interleaved 32-bit float.
#include "AudioSource.h"
#include "Commands.h"

#include "mp3sdec/SurroundMp3Decoder.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace mp3tool {

namespace {

namespace smd = mp3sdec::SurroundMp3Decoder;
using mp3sdec::StreamDescription;

constexpr uint32_t kPrimingBytes = 8192;

struct DecodeOptions {
    std::string in, out;
    int mode = smd::kModePlain;
    bool trim = false;
};

// Takes the two file names by position, so options may only follow them. An unknown word, or
// --mode without 0 or 6 after it, fails the parse.
bool ParseOptions(const Args& args, DecodeOptions& o) {
    if (args.size() < 2)
        return false;
    o.in = args[0];
    o.out = args[1];
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--trim")
            o.trim = true;
        else if (args[i] == "--mode" && i + 1 < args.size() &&
                 (args[i + 1] == "0" || args[i + 1] == "6"))
            o.mode = std::stoi(args[++i]);
        else
            return false;
    }
    return true;
}

// The keys follow the order of StreamDescription's words, so a change there must be matched here.
void PrintDescription(const StreamDescription& d) {
    static const char* const kKeys[StreamDescription::kWordCount] = {
        "bitrate",    "channels", "output_channels", "sample_rate",     "duration_ms",    "vbr",
        "vbr_header", "seekable", "surround_flags",  "surround_active", "original_length"};
    for (int i = 0; i < StreamDescription::kWordCount; ++i)
        std::printf("%s: %u\n", kKeys[i], d.word[i]);
}

// Close wants the address of a handle pointer, and the local parameter provides one.
struct HandleCloser {
    void operator()(smd::Handle* h) const { smd::Close(&h); }
};

// Returns 1 so that callers can report and leave in one statement; they pass 0 where no decoder
// result applies.
int Fail(const char* what, int result) {
    std::fprintf(stderr, "decode: %s failed (%d)\n", what, result);
    return 1;
}

} // namespace

int Decode(const Args& args) {
    DecodeOptions o;
    if (!ParseOptions(args, o)) {
        std::fprintf(stderr, "usage: mp3tool decode FILE OUT.f32 [--mode 0|6] [--trim]\n");
        return 2;
    }
    AudioSource source;
    if (!source.Open(o.in)) {
        std::fprintf(stderr, "decode: cannot read %s\n", o.in.c_str());
        return 1;
    }
    smd::Handle* raw = nullptr;
    int r = smd::Open(&raw, o.mode);
    // Owned before the result is checked, so the returns below close the handle; a null raw closes
    // nothing.
    std::unique_ptr<smd::Handle, HandleCloser> handle(raw);
    if (r != smd::kOk)
        return Fail("open", r);
    const std::vector<uint8_t> priming = source.Head(kPrimingBytes);
    // Init takes a 32-bit length, so a length of 4 GiB or more is passed as 0 rather than wrapped.
    const uint32_t length =
        source.Length() < (uint64_t{1} << 32) ? static_cast<uint32_t>(source.Length()) : 0;
    if ((r = smd::Init(raw, priming.data(), static_cast<uint32_t>(priming.size()), length, 1, 1)) !=
        smd::kOk)
        return Fail("init", r);
    if (o.trim && (r = smd::EnableLengthTrim(raw, 1)) != smd::kOk)
        return Fail("trim", r);
    StreamDescription desc;
    smd::GetStreamInfo(&desc, raw);
    const int channels = static_cast<int>(desc.word[StreamDescription::kOutputChannels]);

    FILE* out = std::fopen(o.out.c_str(), "wb");
    if (!out)
        return Fail("creating the output", 0);
    // Sized from the channel count reported after Init: two channels give 73728 floats. max keeps
    // the buffer from being empty if the count is 0.
    std::vector<float> pcm(static_cast<size_t>(std::max(channels, 1)) * 36864);
    std::vector<uint8_t> anc(4096);
    uint64_t frames = 0;
    int32_t request = 1;
    int idleCalls = 0; // calls after the end of input that gave nothing
    for (;;) {
        // Once no bytes are left, the decoder is told so and called with null input until it
        // reports kEndOfStream; samples it still returns are written as before.
        const int32_t count = static_cast<int32_t>(source.Available());
        if (count == 0)
            smd::SetEndOfInput(raw);
        int32_t taken = 0, samples = 0, ancCount = 0;
        r = smd::DecodeFrame(raw, count ? source.Bytes() : nullptr, count, &taken, pcm.data(),
                             static_cast<int32_t>(pcm.size()), &samples, &request, 0, 0, anc.data(),
                             static_cast<int32_t>(anc.size()), &ancCount);
        if (r == smd::kEndOfStream)
            break;
        // kMissingMainData does not stop the loop: the bytes taken are consumed and any samples
        // written, as after kOk.
        if (r != smd::kOk && r != smd::kMissingMainData) {
            std::fclose(out);
            return Fail("decoding", r);
        }
        // The clamp keeps Consume within the bytes offered; a negative count would turn into a
        // huge size_t.
        source.Consume(static_cast<size_t>(std::clamp(taken, 0, count)));
        // Available input or returned samples reset the count, so only an unbroken run of 10001
        // empty calls gives up.
        idleCalls = (count == 0 && samples == 0) ? idleCalls + 1 : 0;
        if (idleCalls > 10000) {
            std::fclose(out);
            return Fail("reaching the end", r);
        }
        std::fwrite(pcm.data(), sizeof(float), static_cast<size_t>(samples), out);
        frames += static_cast<uint64_t>(samples / std::max(channels, 1));
    }
    // Read before fclose, which ends the stream; fclose can fail as well, since it flushes what is
    // still buffered.
    const bool written = std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !written)
        return Fail("writing the output", 0);
    if (!source.Ok())
        return Fail("reading the input", 0);
    // Fetched again so that the printed values are those the handle reports after decoding.
    smd::GetStreamInfo(&desc, raw);
    PrintDescription(desc);
    std::printf("frames: %llu\n", static_cast<unsigned long long>(frames));
    return 0;
}

} // namespace mp3tool
