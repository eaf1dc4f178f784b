#include "EncoderTestSupport.h"

#include "FileBytes.h"
#include "RunCommand.h"
#include "TempDir.h"

#include <mpg123.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace pylo::mp3senc::test {

std::vector<float> MusicLike(uint32_t rate, unsigned channels, size_t frames, uint32_t seed) {
    std::vector<float> out(frames * channels);
    std::mt19937 rng(seed);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    const double notes[] = {220.0, 277.18, 329.63, 440.0};
    for (unsigned ch = 0; ch < channels; ++ch) {
        double phase[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            double v = 0;
            for (int n = 0; n < 4; ++n) {
                const double f =
                    notes[n] * (1 + 0.003 * std::sin(2 * M_PI * 5 * t)) * (1 + 0.5 * ch);
                phase[n] += 2 * M_PI * f / rate;
                const double env = 0.5 + 0.5 * std::sin(2 * M_PI * (0.7 + 0.3 * n) * t + n);
                for (int h = 1; h <= 6; ++h)
                    if (f * h < rate / 2.0)
                        v += env * 0.06 / h * std::sin(h * phase[n]);
            }
            out[i * channels + ch] = static_cast<float>(v) + noise(rng);
        }
    }
    return out;
}

Decoded DecodeWithMpg123(const std::vector<uint8_t>& mp3) {
    Decoded d;
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    if (!mh) {
        d.error = true;
        return d;
    }
    mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0);
    mpg123_open_feed(mh);
    std::vector<unsigned char> buf(1 << 16);
    size_t done = 0;
    int rc = mpg123_decode(mh, mp3.data(), mp3.size(), buf.data(), buf.size(), &done);
    for (;;) {
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int ch = 0, enc = 0;
            mpg123_getformat(mh, &rate, &ch, &enc);
            d.rate = rate;
            d.channels = static_cast<unsigned>(ch);
        } else if (rc == MPG123_ERR) {
            d.error = true;
            break;
        }
        const float* f = reinterpret_cast<const float*>(buf.data());
        d.samples.insert(d.samples.end(), f, f + done / sizeof(float));
        if (rc == MPG123_NEED_MORE && done == 0)
            break;
        rc = mpg123_decode(mh, nullptr, 0, buf.data(), buf.size(), &done);
    }
    mpg123_delete(mh);
    return d;
}

std::string FfmpegComplaints(const std::vector<uint8_t>& mp3) {
    pylo::test::TempDir dir;
    const std::string path = dir.File("stream.mp3");
    pylo::test::WriteFileBytes(path, mp3);
    const auto result = pylo::test::RunCommand("ffmpeg -nostdin -hide_banner -v warning -i " +
                                                   pylo::test::ShellQuote(path) + " -f null -",
                                               true);
    // No VBR header is written by design, so the duration note is expected.
    std::string text;
    size_t start = 0;
    while (start < result.output.size()) {
        size_t end = result.output.find('\n', start);
        if (end == std::string::npos)
            end = result.output.size();
        const std::string line = result.output.substr(start, end - start);
        if (!line.empty() && line.find("Estimating duration from bitrate") == std::string::npos)
            text += line + "\n";
        start = end + 1;
    }
    if (result.exitCode != 0)
        text += "exit code " + std::to_string(result.exitCode) + "\n";
    return text;
}

std::vector<FrameInfo> WalkFrames(const std::vector<uint8_t>& mp3) {
    static const unsigned kMpeg1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                        112, 128, 160, 192, 224, 256, 320, 0};
    static const unsigned kMpeg2[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                        64, 80, 96, 112, 128, 144, 160, 0};
    static const unsigned kRates[3] = {44100, 48000, 32000};
    std::vector<FrameInfo> frames;
    size_t pos = 0;
    while (pos + 4 <= mp3.size()) {
        const uint8_t* p = &mp3[pos];
        if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
            break;
        FrameInfo f;
        f.offset = pos;
        f.version = (p[1] >> 3) & 3;
        f.protectedByCrc = !(p[1] & 1);
        const unsigned index = p[2] >> 4, srIndex = (p[2] >> 2) & 3, pad = (p[2] >> 1) & 1;
        const bool mono = (p[3] >> 6) == 3;
        if (index == 0 || index == 15 || srIndex == 3)
            break;
        const bool mpeg1 = f.version == 3;
        const unsigned shift = f.version == 3 ? 0 : f.version == 2 ? 1 : 2;
        const unsigned rate = kRates[srIndex] >> shift;
        f.bitrate = (mpeg1 ? kMpeg1 : kMpeg2)[index] * 1000;
        f.bytes = (mpeg1 ? 144 : 72) * f.bitrate / rate + pad;
        f.sideInfoBytes = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
        const uint8_t* s = p + 4 + (f.protectedByCrc ? 2 : 0);
        f.mainDataBegin = mpeg1 ? (s[0] << 1 | s[1] >> 7) : s[0];
        // part2_3_length of each granule and channel: the first 12 bits of each entry.
        const unsigned head = mpeg1 ? (mono ? 18 : 20) : (mono ? 9 : 10);
        const unsigned entry = mpeg1 ? 59 : 63;
        const unsigned count = (mpeg1 ? 2 : 1) * (mono ? 1 : 2);
        for (unsigned e = 0; e < count; ++e) {
            unsigned v = 0;
            for (unsigned b = 0; b < 12; ++b) {
                const unsigned bit = head + e * entry + b;
                v = v << 1 | ((s[bit / 8] >> (7 - bit % 8)) & 1);
            }
            f.part23Bits += v;
        }
        if (pos + f.bytes > mp3.size())
            break;
        frames.push_back(f);
        pos += f.bytes;
    }
    return frames;
}

std::vector<std::vector<uint8_t>> AncillaryRuns(const std::vector<uint8_t>& mp3) {
    const auto frames = WalkFrames(mp3);
    std::vector<uint8_t> stream; // main-data bytes of all frames in a row
    std::vector<size_t> start(frames.size()), end(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        start[i] = stream.size() - f.mainDataBegin;
        end[i] = start[i] + (f.part23Bits + 7) / 8;
        const size_t from = f.offset + 4 + f.sideInfoBytes;
        stream.insert(stream.end(), mp3.begin() + from, mp3.begin() + f.offset + f.bytes);
    }
    std::vector<std::vector<uint8_t>> runs;
    for (size_t i = 0; i + 1 < frames.size(); ++i)
        runs.emplace_back(stream.begin() + end[i], stream.begin() + start[i + 1]);
    return runs;
}

} // namespace pylo::mp3senc::test
