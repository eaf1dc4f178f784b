// 5.1 written through the test host and read back through it: six channels of
// the source's length; each channel's level against the left one per band
// follows the source; channels silent in the source stay well below the active
// ones; a burst on each channel in turn comes back on its own channel at its
// own time (the surrounds later by the decoder's surround delay); the peers
// play the stereo stream; and every frame's ancillary data holds one valid
// surround frame (behind the record in the first frame).
#include "FileBytes.h"
#include "HostCommands.h"
#include "Mp3FrameWalk.h"
#include "PcmWave.h"
#include "TempDir.h"
#include "TestSignal.h"

#include "mp3ssyntax/SurroundFrame.h"
#include "pylo/dsp/RealFft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace pylo::test {
namespace {

constexpr int kChannels = 6;
constexpr int kLfe = 3;
constexpr const char* kNames[kChannels] = {"L", "R", "C", "LFE", "Ls", "Rs"};
constexpr uint32_t kMaskL_R_C_Lfe_Ls_Rs = 0x3F;
constexpr size_t kRecordBytes = 10;
// The LFE is coded in the first parameter band only (up to about 215 Hz at
// 44,100 Hz and 234 Hz at 48,000 Hz): it is measured where the source has it.
constexpr double kLfeLowHz = 30, kLfeHighHz = 200;

std::string CbrSettings(int bitsPerSecond) {
    return "BitsPerSecond:0:" + std::to_string(bitsPerSecond) +
           ";CompressionQuality:0:4;CompressionType:0:0;";
}

std::string VbrSettings(int quality) {
    return "BitsPerSecond:0:192000;CompressionQuality:0:" + std::to_string(quality) +
           ";CompressionType:0:1;";
}

double Db(double powerRatio) {
    return 10.0 * std::log10(std::max(powerRatio, 1e-30));
}

// One channel's stationary noise: its own level (RMS in dB of full scale) and
// spectral tilt (amplitude exponent of the frequency) inside a band; a level
// of -inf is silence.
struct ChannelShape {
    double levelDb;
    double tilt;
    double lowHz, highHz;
};

// Noise of the given spectrum, made in one inverse transform and cut to length.
std::vector<float> ShapedNoise(const ChannelShape& s, int32_t rate, size_t frames, uint32_t seed) {
    std::vector<float> out(frames, 0.0f);
    if (!std::isfinite(s.levelDb))
        return out;
    size_t n = 1;
    while (n < frames)
        n *= 2;
    dsp::RealFft fft(n);
    std::vector<float> re(fft.Bins(), 0.0f), im(fft.Bins(), 0.0f), time(n);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0.0, 6.283185307179586);
    for (size_t k = 1; k + 1 < fft.Bins(); ++k) {
        const double hz = double(k) * rate / n;
        if (hz < s.lowHz || hz > s.highHz)
            continue;
        const double a = std::pow(hz / 1000.0, s.tilt), p = phase(random);
        re[k] = static_cast<float>(a * std::cos(p));
        im[k] = static_cast<float>(a * std::sin(p));
    }
    fft.Inverse(re.data(), im.data(), time.data());
    double power = 0;
    for (size_t i = 0; i < frames; ++i)
        power += double(time[i]) * time[i];
    const double scale = std::pow(10.0, s.levelDb / 20.0) / std::sqrt(power / frames);
    for (size_t i = 0; i < frames; ++i)
        out[i] = static_cast<float>(time[i] * scale);
    return out;
}

PcmWave SurroundNoise(const ChannelShape (&shapes)[kChannels], int32_t rate, size_t frames) {
    PcmWave wave{rate, kChannels, std::vector<float>(frames * kChannels)};
    for (int c = 0; c < kChannels; ++c) {
        const auto x = ShapedNoise(shapes[c], rate, frames, 100 + c);
        for (size_t i = 0; i < frames; ++i)
            wave.samples[i * kChannels + c] = x[i];
    }
    return wave;
}

// Long-term power spectrum of one channel over [from, to) frames: Hann-windowed
// 4,096-point transforms, half overlapped, averaged.
std::vector<double> PowerSpectrum(const PcmWave& w, int channel, size_t from, size_t to) {
    constexpr size_t kSize = 4096;
    dsp::RealFft fft(kSize);
    std::vector<float> frame(kSize), re(fft.Bins()), im(fft.Bins());
    std::vector<double> power(fft.Bins(), 0.0);
    for (size_t start = from; start + kSize <= to; start += kSize / 2) {
        for (size_t i = 0; i < kSize; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(6.283185307179586 * i / kSize);
            frame[i] = static_cast<float>(w.samples[(start + i) * w.channels + channel] * hann);
        }
        fft.Forward(frame.data(), re.data(), im.data());
        for (size_t k = 0; k < power.size(); ++k)
            power[k] += double(re[k]) * re[k] + double(im[k]) * im[k];
    }
    return power;
}

double BandPower(const std::vector<double>& spectrum, int32_t rate, double lowHz, double highHz) {
    const double binHz = rate / 2.0 / (spectrum.size() - 1);
    double sum = 0;
    for (size_t k = 0; k < spectrum.size(); ++k)
        if (k * binHz >= lowHz && k * binHz < highHz)
            sum += spectrum[k];
    return sum;
}

// Third-octave bands from 250 Hz to 10 kHz.
std::vector<std::pair<double, double>> MeasuredBands() {
    std::vector<std::pair<double, double>> bands;
    for (int k = 0; k <= 16; ++k) {
        const double centre = 250.0 * std::pow(2.0, k / 3.0);
        bands.push_back({centre * std::pow(2.0, -1.0 / 6), centre * std::pow(2.0, 1.0 / 6)});
    }
    return bands;
}

// How far each channel's level against the left channel, per band, strays
// from the source's: over the ordinary channels and bands, and for the LFE in
// its own band.
struct LevelErrors {
    double median = 0, worst = 0, lfe = 0;
};

LevelErrors CompareLevels(const PcmWave& source, const PcmWave& back, double skipSeconds) {
    std::vector<std::vector<double>> src(kChannels), out(kChannels);
    const size_t srcSkip = static_cast<size_t>(skipSeconds * source.sampleRate);
    const size_t outSkip = static_cast<size_t>(skipSeconds * back.sampleRate);
    for (int c = 0; c < kChannels; ++c) {
        src[c] = PowerSpectrum(source, c, srcSkip, source.FrameCount() - srcSkip / 4);
        out[c] = PowerSpectrum(back, c, outSkip, back.FrameCount() - outSkip / 4);
    }
    auto relative = [](const std::vector<std::vector<double>>& p, int32_t rate, int c, double lo,
                       double hi) {
        return Db(BandPower(p[c], rate, lo, hi) / BandPower(p[0], rate, lo, hi));
    };
    std::vector<double> errors;
    for (int c = 1; c < kChannels; ++c) {
        if (c == kLfe)
            continue;
        for (const auto& [lo, hi] : MeasuredBands())
            errors.push_back(std::fabs(relative(out, back.sampleRate, c, lo, hi) -
                                       relative(src, source.sampleRate, c, lo, hi)));
    }
    std::sort(errors.begin(), errors.end());
    LevelErrors e;
    e.median = errors[errors.size() / 2];
    e.worst = errors.back();
    e.lfe = std::fabs(relative(out, back.sampleRate, kLfe, kLfeLowHz, kLfeHighHz) -
                      relative(src, source.sampleRate, kLfe, kLfeLowHz, kLfeHighHz));
    return e;
}

// The file's frames after its ID3v2 tag, each with one valid surround frame
// at the start of its ancillary data (behind the record in the first).
::testing::AssertionResult EveryFrameCarriesASurroundFrame(const std::string& path) {
    Bytes file = ReadFileBytes(path);
    if (file.size() < 10 || file[0] != 'I' || file[1] != 'D' || file[2] != '3')
        return ::testing::AssertionFailure() << "no ID3v2 tag";
    const size_t tag =
        10 + (size_t{file[6]} << 21 | size_t{file[7]} << 14 | size_t{file[8]} << 7 | file[9]);
    const std::vector<uint8_t> frames(file.begin() + tag, file.end());
    const auto runs = AncillaryRuns(frames);
    if (runs.size() < 10)
        return ::testing::AssertionFailure() << "only " << runs.size() << " frames";
    for (size_t i = 0; i < runs.size(); ++i) {
        const size_t at = i == 0 ? kRecordBytes : 0;
        const auto length = runs[i].size() > at
                                ? mp3s::SurroundFrameLengthAt(runs[i].data(), runs[i].size(), at)
                                : std::nullopt;
        if (!length)
            return ::testing::AssertionFailure() << "frame " << i << " has no surround frame";
        if (!std::all_of(runs[i].begin() + at + *length, runs[i].end(),
                         [](uint8_t b) { return b == 0; }))
            return ::testing::AssertionFailure() << "frame " << i << " carries more";
    }
    return ::testing::AssertionSuccess();
}

// Encodes and decodes through pylo-host; the decoded wave, or none with a
// failure recorded.
bool RoundTrip(const TempDir& dir, const PcmWave& source, const std::string& settings,
               uint32_t mask, PcmWave& back, const std::string& label) {
    WritePcmWave(dir.File("in.wav"), source, 16, mask);
    const auto encoded = HostEncode(dir.File("in.wav"), dir.File("out.mp3"), settings);
    EXPECT_EQ(encoded.exitCode, 0) << label << "\n" << encoded.output;
    EXPECT_EQ(OutputValue(encoded.output, "frames"), std::to_string(source.FrameCount())) << label;
    const auto decoded = HostDecode(dir.File("out.mp3"), dir.File("back.wav"));
    EXPECT_EQ(decoded.exitCode, 0) << label << "\n" << decoded.output;
    EXPECT_EQ(OutputValue(decoded.output, "channels"), "6") << label;
    if (encoded.exitCode != 0 || decoded.exitCode != 0)
        return false;
    back = ReadPcmWave(dir.File("back.wav"));
    return back.channels == kChannels;
}

// Different level and spectrum on every channel.
const ChannelShape kStationary[kChannels] = {
    {-14, 0.0, 30, 15000}, {-17, -0.4, 30, 15000}, {-20, 0.3, 30, 15000},
    {-12, 0.0, 20, 120},   {-23, -0.6, 30, 15000}, {-18, 0.2, 30, 15000},
};

struct StationaryCase {
    int32_t rate;
    std::string settings;
};

TEST(SurroundRoundTrip, LevelsPerBandFollowTheSource) {
    std::vector<StationaryCase> cases;
    for (int32_t rate : {44100, 48000}) {
        for (int bps : {128000, 192000, 320000})
            cases.push_back({rate, CbrSettings(bps)});
        for (int quality : {1, 2, 3, 4})
            cases.push_back({rate, VbrSettings(quality)});
    }
    cases.push_back({32000, CbrSettings(192000)}); // converted to 48,000 Hz
    double medianOfAll = 0, worstOfAll = 0, lfeWorst = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const StationaryCase& c = cases[i];
        const std::string label = std::to_string(c.rate) + " Hz " + c.settings;
        TempDir dir;
        const PcmWave source = SurroundNoise(kStationary, c.rate, c.rate * 3 / 2);
        PcmWave back;
        // Plain and extensible headers in turn.
        if (!RoundTrip(dir, source, c.settings, i % 2 ? kMaskL_R_C_Lfe_Ls_Rs : 0, back, label))
            continue;
        const int32_t outRate = c.rate == 32000 ? 48000 : c.rate;
        EXPECT_EQ(back.sampleRate, outRate) << label;
        EXPECT_EQ(back.FrameCount(),
                  static_cast<size_t>(std::llround(source.FrameCount() * double(outRate) / c.rate)))
            << label;
        const LevelErrors e = CompareLevels(source, back, 0.5);
        std::printf("levels %s: median %.2f dB, worst %.2f dB, LFE %.2f dB\n", label.c_str(),
                    e.median, e.worst, e.lfe);
        EXPECT_LT(e.median, 1.0) << label;
        EXPECT_LT(e.worst, 3.0) << label;
        EXPECT_LT(e.lfe, 2.0) << label;
        medianOfAll = std::max(medianOfAll, e.median);
        worstOfAll = std::max(worstOfAll, e.worst);
        lfeWorst = std::max(lfeWorst, e.lfe);
        EXPECT_TRUE(EveryFrameCarriesASurroundFrame(dir.File("out.mp3"))) << label;
        EXPECT_TRUE(PeersDecodeQuietly(dir.File("out.mp3"), dir.File("peer.wav"))) << label;
    }
    RecordProperty("largest_median_db", std::to_string(medianOfAll));
    RecordProperty("worst_db", std::to_string(worstOfAll));
    RecordProperty("lfe_worst_db", std::to_string(lfeWorst));
}

// White noise on every channel: the core packs it tightly, so at the lowest
// 5.1 bitrate the first frame has no room for the record and the side
// information, and a lead frame (no granule data) carries them. The decoder is
// configured by it like by every other frame, so the round trip stays exact
// and aligned.
TEST(SurroundRoundTrip, LeadFrameKeepsTheRoundTripExactAndAligned) {
    const ChannelShape white{-9, 0.0, 20, 22000};
    const ChannelShape shapes[kChannels] = {white, white, white, white, white, white};
    TempDir dir;
    const PcmWave source = SurroundNoise(shapes, 44100, 44100);
    PcmWave back;
    ASSERT_TRUE(RoundTrip(dir, source, CbrSettings(128000), 0, back, "white noise"));
    const Bytes file = ReadFileBytes(dir.File("out.mp3"));
    const auto frames = WalkFrames(std::vector<uint8_t>(file.begin() + 32, file.end()));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].part23Bits, 0u) << "no lead frame: the case lost its point";
    EXPECT_TRUE(EveryFrameCarriesASurroundFrame(dir.File("out.mp3")));
    ASSERT_EQ(back.FrameCount(), source.FrameCount());
    for (int c : {0, 1, 2}) {
        double peak = 0;
        EXPECT_EQ(BestLag(source.samples, back.samples, kChannels, c, 700, &peak), 0) << kNames[c];
        EXPECT_GT(peak, 0.3) << kNames[c];
    }
}

// Level of a channel in dB of full scale over [from, to) frames.
double LevelDb(const PcmWave& w, int channel, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        const double v = w.samples[i * w.channels + channel];
        sum += v * v;
    }
    return Db(sum / std::max<size_t>(to - from, 1));
}

TEST(SurroundRoundTrip, SilentChannelsStayBelowTheActiveOnes) {
    const double inf = std::numeric_limits<double>::infinity();
    const ChannelShape shapes[kChannels] = {
        {-14, 0.0, 30, 15000}, {-inf, 0, 0, 0}, {-inf, 0, 0, 0},
        {-inf, 0, 0, 0},       {-inf, 0, 0, 0}, {-17, -0.3, 30, 15000},
    };
    TempDir dir;
    const PcmWave source = SurroundNoise(shapes, 48000, 48000 * 2);
    PcmWave back;
    ASSERT_TRUE(RoundTrip(dir, source, CbrSettings(192000), 0, back, "L and Rs"));
    // Once the enable flags have faded the silent channels.
    const size_t from = 48000 / 2, to = back.FrameCount() - 48000 / 8;
    const double left = LevelDb(back, 0, from, to), rs = LevelDb(back, 5, from, to);
    std::printf("active: L %.2f dB (source %.2f), Rs %.2f dB (source %.2f)\n", left,
                LevelDb(source, 0, from, to), rs, LevelDb(source, 5, from, to));
    EXPECT_NEAR(left, LevelDb(source, 0, from, to), 1.5);
    EXPECT_NEAR(rs, LevelDb(source, 5, from, to), 1.5);
    double loudestSilent = -inf;
    for (int c : {1, 2, 3, 4}) {
        const double level = LevelDb(back, c, from, to);
        std::printf("silent %s: %.1f dB below the active channels (first 0.5 s: %.1f dB)\n",
                    kNames[c], std::min(left, rs) - level,
                    std::min(left, rs) - LevelDb(back, c, 0, from));
        loudestSilent = std::max(loudestSilent, level);
    }
    EXPECT_LT(loudestSilent, std::min(left, rs) - 30.0);
    RecordProperty("silent_below_active_db", std::to_string(std::min(left, rs) - loudestSilent));
}

// A burst on each channel in turn: 30 ms of Hann-windowed noise (the LFE's
// below 120 Hz and 150 ms long), 0.4 s apart.
PcmWave Bursts(int32_t rate, std::vector<size_t>& starts, std::vector<size_t>& lengths) {
    const size_t spacing = static_cast<size_t>(0.4 * rate);
    PcmWave wave{rate, kChannels, std::vector<float>((kChannels + 1) * spacing * kChannels, 0.0f)};
    for (int c = 0; c < kChannels; ++c) {
        const bool lfe = c == kLfe;
        const size_t length = static_cast<size_t>((lfe ? 0.15 : 0.03) * rate);
        const ChannelShape shape =
            lfe ? ChannelShape{-10, 0, 30, 110} : ChannelShape{-10, 0, 200, 8000};
        const auto noise = ShapedNoise(shape, rate, length, 300 + c);
        const size_t start = (c + 1) * spacing - spacing / 2;
        for (size_t i = 0; i < length; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(6.283185307179586 * i / length);
            wave.samples[(start + i) * kChannels + c] = static_cast<float>(2.0 * noise[i] * hann);
        }
        starts.push_back(start);
        lengths.push_back(length);
    }
    return wave;
}

// Lag within +-maxLag at which `back` best matches the source burst on one
// channel (plain cross-correlation over the burst).
int BurstLag(const PcmWave& source, const PcmWave& back, int channel, size_t start, size_t length,
             int maxLag) {
    double best = -1;
    int bestLag = 0;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double sum = 0;
        for (size_t i = start; i < start + length; ++i) {
            const long j = static_cast<long>(i) + lag;
            if (j >= 0 && static_cast<size_t>(j) < back.FrameCount())
                sum += double(source.samples[i * kChannels + channel]) *
                       back.samples[j * kChannels + channel];
        }
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    return bestLag;
}

TEST(SurroundRoundTrip, BurstsComeBackOnTheirOwnChannelAndTime) {
    struct Case {
        int32_t rate;
        int surroundDelay; // the decoder's 27 ms
    } cases[] = {{44100, 1190}, {48000, 1296}};
    for (const Case& c : cases) {
        std::vector<size_t> starts, lengths;
        const PcmWave source = Bursts(c.rate, starts, lengths);
        TempDir dir;
        PcmWave back;
        const std::string label = std::to_string(c.rate) + " Hz";
        ASSERT_TRUE(RoundTrip(dir, source, CbrSettings(256000), 0, back, label));
        ASSERT_EQ(back.FrameCount(), source.FrameCount()) << label;
        for (int ch = 0; ch < kChannels; ++ch) {
            const bool surround = ch == 4 || ch == 5;
            const int expected = surround ? c.surroundDelay : 0;
            const int lag = BurstLag(source, back, ch, starts[ch], lengths[ch], 1500);
            EXPECT_NEAR(lag, expected, ch == kLfe ? 4 : 2) << label << " " << kNames[ch];
            const size_t from = starts[ch] + std::max(lag, 0), to = from + lengths[ch];
            const double own = LevelDb(back, ch, from, to);
            double others = -std::numeric_limits<double>::infinity();
            for (int o = 0; o < kChannels; ++o)
                if (o != ch)
                    others = std::max(others, LevelDb(back, o, from, to));
            std::printf("burst %s %s: lag %d, %.1f dB above the other channels\n", label.c_str(),
                        kNames[ch], lag, own - others);
            EXPECT_GT(own - others, 20.0) << label << " " << kNames[ch];
        }
    }
}

} // namespace
} // namespace pylo::test
