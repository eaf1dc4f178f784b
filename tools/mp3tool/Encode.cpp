// mp3tool encode: a wave file through the encoder handle on its own.
#include "Commands.h"

#include "mp3senc/SurroundMp3Encoder.h"
#include "plugin/ConvertSamplesToFloat.h"
#include "plugin/RiffChunkReader.h"
#include "plugin/WaveFormatReader.h"
#include "zorcore/UString.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace mp3tool {
namespace {

using namespace pylo::mp3senc;

struct EncodeOptions {
    std::string in, out;
    uint32_t bitrate = 0;
    int quality = 0;
    bool record = true;
};

// Options and file names may come in any order. An option that lacks its value falls through to
// the last branch and counts as a file name. Exactly two names, input first, and at least one of
// --bitrate and --quality are required.
bool ParseOptions(const Args& args, EncodeOptions& o) {
    std::vector<std::string> files;
    bool rate = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--bitrate" && i + 1 < args.size()) {
            o.bitrate = static_cast<uint32_t>(std::strtoul(args[++i].c_str(), nullptr, 10));
            rate = true;
        } else if (args[i] == "--quality" && i + 1 < args.size()) {
            o.quality = std::atoi(args[++i].c_str());
            rate = true;
        } else if (args[i] == "--no-record") {
            o.record = false;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2 || !rate)
        return false;
    o.in = files[0];
    o.out = files[1];
    return true;
}

// Sample-type code of the converter for a wave format, 0 when it is not one.
int32_t SampleType(const pylo::WaveFormatInfo& f) {
    // WaveSource::Open refuses a format whose code is 0, so a non-zero code also guarantees a
    // whole number of bytes per sample.
    if (f.encoding == pylo::kWaveEncodingFloat && f.bitsPerSample == 32)
        return 40;
    if (f.encoding != pylo::kWaveEncodingPcm)
        return 0;
    switch (f.bitsPerSample) {
    case 8:
        return 10;
    case 16:
        return 20;
    case 24:
        return 30;
    default:
        return 0;
    }
}

// The wave file's samples, read through the module's RIFF/RF64 reader.
class WaveSource {
  public:
    // Reads the headers through the RIFF reader, then opens the same path as a plain stream placed
    // at the first data chunk. It must succeed before Read is called.
    bool Open(const std::string& path) {
        const zorcore::File file(zorcore::FromUtf8(path));
        const pylo::RiffChunkReader chunks(file, false);
        if (chunks.Status() != pylo::RiffChunkReader::kScanned)
            return Fail("not a RIFF/RF64 file");
        format_ = pylo::WaveFormatReader(file, chunks, false).Format();
        type_ = SampleType(format_);
        // Must come before the division below: a known type means bitsPerSample / 8 is 1 to 4, and
        // the channel count is above zero.
        if (format_.status != pylo::WaveFormatInfo::kRead || type_ == 0 || format_.channels <= 0)
            return Fail("unsupported wave format");
        const auto data = pylo::RiffChunkReader::FindChunks(chunks.Chunks(), 0x61746164); // "data"
        if (data.empty())
            return Fail("no data chunk");
        // Counted in sample frames: 4000 bytes of 16-bit stereo give 4000 / 2 / 2 = 1000.
        left_ = data.front().size / (format_.bitsPerSample / 8) / format_.channels;
        in_.open(path, std::ios::binary);
        in_.seekg(static_cast<std::streamoff>(data.front().dataOffset));
        return in_.good() || Fail("cannot read the data chunk");
    }
    const pylo::WaveFormatInfo& Format() const { return format_; }

    // Up to `frames` interleaved sample frames; fewer at the end.
    size_t Read(size_t frames, std::vector<float>& out) {
        const size_t n = std::min<uint64_t>(frames, left_);
        const size_t values = n * format_.channels;
        raw_.resize(values * (format_.bitsPerSample / 8));
        in_.read(reinterpret_cast<char*>(raw_.data()), static_cast<std::streamsize>(raw_.size()));
        const size_t frameBytes = format_.bitsPerSample / 8 * format_.channels;
        // A file that ends early gives fewer bytes than asked for, and an incomplete last frame is
        // dropped: with 4-byte frames, 10 bytes give 2. A result of 0 ends the caller's loop.
        const size_t got = static_cast<size_t>(in_.gcount()) / frameBytes;
        out.resize(got * format_.channels);
        pylo::ConvertSamplesToFloat(raw_.data(), out.data(), out.size(), 1, type_);
        left_ -= got;
        return got;
    }

  private:
    static bool Fail(const char* what) {
        std::fprintf(stderr, "encode: %s\n", what);
        return false;
    }
    pylo::WaveFormatInfo format_;
    int32_t type_ = 0;
    // Sample frames of the data chunk not yet read.
    uint64_t left_ = 0;
    std::ifstream in_;
    // Kept between calls so that its storage can be reused.
    std::vector<uint8_t> raw_;
};

struct HandleCloser {
    void operator()(SurroundMp3EncoderHandle* h) const { SurroundMp3Encoder::Close(h); }
};
using HandlePtr = std::unique_ptr<SurroundMp3EncoderHandle, HandleCloser>;

// The code is only printed; the exit code is 1 whatever it was.
int Failed(const char* what, int code) {
    std::fprintf(stderr, "encode: %s (%d)\n", what, code);
    return 1;
}

// Writes the encoder's length record over bytes already in the output file. Encode calls it after
// the last bytes are drained and the output stream is closed.
bool PatchRecord(SurroundMp3EncoderHandle* h, const std::string& path) {
    OriginalLengthPatch* patch = nullptr;
    if (SurroundMp3Encoder::GetOriginalLengthPatch(h, &patch) != 0)
        return false;
    uint32_t offset = 0, size = 0;
    const uint8_t* bytes = nullptr;
    SurroundMp3Encoder::PatchOffset(patch, &offset);
    SurroundMp3Encoder::PatchBytes(patch, &bytes);
    SurroundMp3Encoder::PatchSize(&size);
    // Opening with in and out together keeps the existing contents, where out alone would empty
    // the file. If the open fails, the write fails too and the result is false.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(reinterpret_cast<const char*>(bytes), size);
    std::printf("record offset: %u\nrecord delay: %u\nrecord length: %u\n", offset, patch->delay,
                patch->length);
    // Freed only now, because the bytes written and the fields printed were reached through the
    // patch.
    SurroundMp3Encoder::FreePatch(patch);
    return f.good();
}

} // namespace

// Takes the encoder through a fixed order: Open, Setup, the optional record, blocks of input, a
// drain, then the patch of the closed file. Returns 2 for bad arguments and 1 for a reported
// failure.
int Encode(const Args& args) {
    EncodeOptions o;
    if (!ParseOptions(args, o)) {
        std::fprintf(stderr, "usage: mp3tool encode IN.wav OUT.mp3 (--bitrate BPS | --quality Q) "
                             "[--no-record]\n");
        return 2;
    }
    WaveSource source;
    if (!source.Open(o.in))
        return 1;
    const auto& format = source.Format();
    SurroundMp3EncoderHandle* raw = nullptr;
    // A non-zero quality wins over a bitrate given with it, which is then passed as 0.
    int rc = SurroundMp3Encoder::Open(&raw, format.sampleRate, o.quality ? 0 : o.bitrate,
                                      static_cast<uint32_t>(format.channels), 0, o.quality);
    if (rc != 0)
        return Failed("the encoder refused the settings", rc);
    uint32_t block = 0;
    if ((rc = SurroundMp3Encoder::Setup(raw, &block)) != 0)
        return Failed("the encoder could not be set up", rc); // Setup closed the handle
    // Ownership starts only after Setup succeeds; an earlier owner would close the handle a second
    // time when Setup fails.
    HandlePtr h(raw);
    if (o.record)
        SurroundMp3Encoder::EnableOriginalLength(h.get(), 1);
    EncoderInfo info;
    SurroundMp3Encoder::GetInfo(&info, h.get());
    std::ofstream out(o.out, std::ios::binary | std::ios::trunc);
    if (!out)
        return Failed("cannot create the output file", 0);

    // At least 65536 bytes, or more if the encoder asks for it.
    std::vector<uint8_t> bytes(std::max<uint32_t>(info.minOutputBuffer, 1u << 16));
    std::vector<float> samples;
    uint64_t total = 0;
    const size_t channels = static_cast<size_t>(format.channels);
    // Makes one encoder call and appends its output to the file. count goes in as the values
    // offered and comes back as the values left over; produced receives the number of bytes to
    // write.
    auto step = [&](const float* in, uint32_t& count, uint32_t& produced) {
        uint32_t wanted = 0;
        if (SurroundMp3Encoder::Encode(h.get(), in, &count, &wanted,
                                       static_cast<uint32_t>(bytes.size()), bytes.data(),
                                       &produced) != 0)
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), produced);
        total += produced;
        return true;
    };
    uint32_t produced = 0;
    // block counts values over all channels while Read wants frames: a block of 2304 with two
    // channels asks for 1152.
    while (source.Read(block / channels, samples) > 0) {
        for (size_t pos = 0; pos < samples.size();) {
            uint32_t count = static_cast<uint32_t>(samples.size() - pos);
            const uint32_t given = count;
            if (!step(&samples[pos], count, produced))
                return Failed("encoding failed", 4);
            // If 2304 values were given and 304 are left over, pos moves on by 2000 and the rest
            // is offered again.
            pos += given - count;
        }
    }
    // Null input with a count of 0 draws out what the encoder still holds; the first call that
    // produces no bytes ends the loop.
    do {
        uint32_t count = 0;
        if (!step(nullptr, count, produced))
            return Failed("encoding failed", 4);
    } while (produced > 0);
    // Closing flushes the buffered bytes, which must be in the file before PatchRecord opens it by
    // path.
    out.close();
    SurroundMp3Encoder::GetInfo(&info, h.get());
    std::printf("output rate: %u\nchannels: %u\nbandwidth: %.0f\ndelay: %u\nbytes: %llu\n",
                info.outputRate, info.channels, info.bandwidthHz, info.totalDelay,
                static_cast<unsigned long long>(total));
    if (o.record && !PatchRecord(h.get(), o.out))
        return Failed("the record could not be patched", 4);
    return 0;
}

} // namespace mp3tool
