/*
 * Synthesises seeded test music and runs ffmpeg over encoded streams. MusicLike builds a Piece
 * whose Render mixes chords, drums and noise into one interleaved buffer and then scales it.
 * Chords, drums and bed draw from one generator, so the order of the calls is part of the result:
 * moving one changes the samples for a given seed. FfmpegComplaints writes the stream to a
 * temporary file and filters what the tool prints.
 */
#include "EncoderTestSupport.h"

#include "FileBytes.h"
#include "RunCommand.h"
#include "TempDir.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>

namespace pylo::mp3senc::test {

namespace {

// A short piece: plucked four-note chords with rich harmonics changing every
// second, kick, snare and hi-hat on a half-second beat, and a noise bed.
class Piece {
  public:
    Piece(uint32_t rate, unsigned channels, size_t frames, uint32_t seed)
        : rate_(rate), channels_(channels), frames_(frames), out_(frames * channels), rng_(seed) {}

    std::vector<float> Render() {
        const double beat = 0.5, seconds = static_cast<double>(frames_) / rate_;
        for (int k = 0; k * beat < seconds; ++k) {
            const double t = k * beat;
            // Each chord lasts two beats: k = 0 and 1 play chord 0, k = 2 and 3 chord 1, and k = 8
            // starts over at chord 0.
            Chord(t, beat, k / 2 % 4);
            Drum(
                t, 0.15, 0.04,
                [this](size_t s) {
                    // The frequency term falls from 130 towards 50 as s grows, which gives the
                    // kick its downward sweep.
                    return 0.4 *
                           std::sin(2 * M_PI * (50 + 80 * std::exp(-double(s) / 800)) * s / rate_);
                },
                0.5);
            Drum(
                t + beat / 2, 0.12, 0.03, [this](size_t) { return 0.15 * Noise(); }, 0.45);
            for (int q = 0; q < 4; ++q) {
                // Subtracting the previous noise value takes out low frequencies and leaves a
                // bright hiss. This relies on Drum calling the source once per sample in rising
                // order; prev starts afresh for each hit.
                double prev = 0;
                Drum(
                    t + q * beat / 4, 0.04, 0.008,
                    [this, &prev](size_t) {
                        const double w = Noise(), v = 0.06 * (w - prev);
                        prev = w;
                        return v;
                    },
                    0.35);
            }
        }
        Bed();
        Normalise(0.7f);
        // The buffer is moved out, so a Piece can be rendered only once.
        return std::move(out_);
    }

  private:
    // Drops whatever runs past the end, so notes and hits may start near it without a length check
    // of their own. Mono ignores pan; otherwise 0 is fully the first channel and 1 fully the
    // second.
    void Add(size_t frame, double v, double pan) {
        if (frame >= frames_)
            return;
        if (channels_ == 1) {
            out_[frame] += static_cast<float>(v);
            return;
        }
        out_[frame * channels_] += static_cast<float>(v * (1 - pan));
        out_[frame * channels_ + 1] += static_cast<float>(v * pan);
    }
    double Noise() { return std::uniform_real_distribution<double>(-1.0, 1.0)(rng_); }

    void Chord(double t, double length, int index) {
        static const double kChords[4][4] = {{130.8, 164.8, 196.0, 261.6},
                                             {110.0, 130.8, 164.8, 220.0},
                                             {87.3, 110.0, 130.8, 174.6},
                                             {98.0, 123.5, 146.8, 196.0}};
        const double* c = kChords[index];
        const double notes[6] = {c[0], c[1], c[2], c[3], c[0] * 4, c[2] * 4};
        static const auto kWeights = [] {
            std::array<double, 14> w{};
            for (int h = 1; h < 14; ++h)
                w[h] = 1.0 / std::pow(h, 1.1);
            return w;
        }();
        const size_t start = static_cast<size_t>(t * rate_),
                     count = static_cast<size_t>(length * rate_);
        for (int j = 0; j < 6; ++j) {
            // Notes spread between pan 0.2 and 0.8, for example 0.422 for j = 1. The phase takes
            // one generator draw per note.
            const double pan = 0.2 + 0.6 * std::fmod(j * 0.37, 1.0), phase = 3 + 3 * Noise();
            for (size_t s = 0; s < count; ++s) {
                // The 40-sample ramp starts at zero and avoids a click; the decay is down to about
                // 0.22 after half a second.
                const double env = std::exp(-3.0 * s / rate_) * std::min(1.0, s / 40.0);
                double v = 0;
                // Partials stay below half the sample rate so that none aliases: at 8,000 Hz a
                // 523.2 Hz note keeps seven, since the eighth would lie at 4,185.6 Hz.
                for (int h = 1; h < 14 && notes[j] * h < std::min(16000.0, rate_ / 2.0); ++h)
                    v += std::sin(2 * M_PI * notes[j] * h * s / rate_ + phase * h) * kWeights[h];
                Add(start + s, 0.05 * env * v, pan);
            }
        }
    }

    template <typename Source>
    void Drum(double t, double length, double decay, Source source, double pan) {
        const size_t start = static_cast<size_t>(t * rate_),
                     count = static_cast<size_t>(length * rate_);
        // A hit cut off by the end still draws all its noise, because the source runs before Add
        // drops the sample.
        for (size_t s = 0; s < count; ++s)
            Add(start + s, std::exp(-double(s) / (decay * rate_)) * source(s), pan);
    }

    void Bed() {
        for (unsigned ch = 0; ch < channels_; ++ch) {
            double low = 0;
            for (size_t i = 0; i < frames_; ++i) {
                // A one-pole low-pass with its state kept per channel, so the channels get
                // different rumble under a little white noise.
                low = 0.98 * low + 0.02 * Noise();
                out_[i * channels_ + ch] += static_cast<float>(0.05 * low + 0.003 * Noise());
            }
        }
    }

    void Normalise(float peak) {
        float m = 0;
        for (float v : out_)
            m = std::max(m, std::fabs(v));
        // An all-zero or empty buffer has no peak to divide by and stays as it is.
        if (m > 0)
            for (float& v : out_)
                v *= peak / m;
    }

    uint32_t rate_;
    unsigned channels_;
    size_t frames_;
    std::vector<float> out_;
    std::mt19937 rng_;
};

} // namespace

std::vector<float> MusicLike(uint32_t rate, unsigned channels, size_t frames, uint32_t seed) {
    return Piece(rate, channels, frames, seed).Render();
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
        // The last line may lack a newline; end then becomes the size and start moves past it,
        // which ends the loop.
        size_t end = result.output.find('\n', start);
        if (end == std::string::npos)
            end = result.output.size();
        const std::string line = result.output.substr(start, end - start);
        if (!line.empty() && line.find("Estimating duration from bitrate") == std::string::npos)
            text += line + "\n";
        start = end + 1;
    }
    // A failing exit code makes the result non-empty even when nothing was printed.
    if (result.exitCode != 0)
        text += "exit code " + std::to_string(result.exitCode) + "\n";
    return text;
}

} // namespace pylo::mp3senc::test
