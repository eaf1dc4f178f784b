// What the encoder makes of music: LAME's quality at the same settings, and VBR
// averages near the equivalent CBR figures.
#include "EncoderTestSupport.h"
#include "FileBytes.h"
#include "HandleRunner.h"
#include "PcmWave.h"
#include "RunCommand.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pylo::mp3senc {
namespace {

// SNR in dB of a decode against the source, the decode read from `offset` on.
double Snr(const std::vector<float>& source, const test::PeerDecode& d, size_t offset) {
    double signal = 0, noise = 0;
    const size_t n =
        std::min(source.size(), d.samples.size() - std::min(d.samples.size(), offset * d.channels));
    for (size_t i = 0; i < n; ++i) {
        const double e = d.samples[offset * d.channels + i] - source[i];
        signal += double(source[i]) * source[i];
        noise += e * e;
    }
    return noise > 0 ? 10 * std::log10(signal / noise) : 200.0;
}

TEST(EncoderQuality, CbrSnrMatchesTheLameCommand) {
    const uint32_t rate = 44100;
    // Both encoders get the same 16-bit samples (the command reads float files
    // with a gain of its own).
    pylo::test::TempDir dir;
    pylo::test::PcmWave wave;
    wave.sampleRate = rate;
    wave.channels = 2;
    wave.samples = test::MusicLike(rate, 2, rate * 3, 21);
    pylo::test::WritePcmWave(dir.File("in.wav"), wave, 16);
    const auto pcm = pylo::test::ReadPcmWave(dir.File("in.wav")).samples;
    test::HandleSettings s;
    s.bitrate = 128000;
    const auto ours = test::RunHandle(s, pcm);
    ASSERT_TRUE(ours.havePatch);
    const double oursSnr = Snr(pcm, test::DecodeWithMpg123(ours.patched), ours.patch.delay);

    // Same bitrate, output rate and lowpass (15,804 Hz, the row's bandwidth).
    const auto run = pylo::test::RunCommand("lame --quiet --cbr -b 128 -m j --lowpass 15.804 " +
                                            dir.File("in.wav") + " " + dir.File("lame.mp3"));
    ASSERT_EQ(run.exitCode, 0);
    const auto lame = test::DecodeWithMpg123(pylo::test::ReadFileBytes(dir.File("lame.mp3")));
    // The command's stream starts with a tag frame that libmpg123 may or may not
    // hand out: take the better of the two alignments.
    const double lameSnr = std::max(Snr(pcm, lame, 1105), Snr(pcm, lame, 1105 + 1152));
    EXPECT_GT(lameSnr, 10.0);
    EXPECT_NEAR(oursSnr, lameSnr, 0.5);
}

TEST(EncoderQuality, VbrAveragesLandNearTheirCbrFigures) {
    const uint32_t rate = 44100, seconds = 4;
    const auto pcm = test::MusicLike(rate, 2, rate * seconds, 11);
    const uint32_t figures[] = {224, 192, 160, 128, 96};
    for (int q = 1; q <= 5; ++q) {
        test::HandleSettings s;
        s.quality = q;
        s.record = false;
        const auto run = test::RunHandle(s, pcm);
        ASSERT_TRUE(run.encodeOk);
        const double kbps = run.bytes.size() * 8.0 / seconds / 1000;
        EXPECT_NEAR(kbps, figures[q - 1], 0.1 * figures[q - 1]) << "quality " << q;
    }
}

} // namespace
} // namespace pylo::mp3senc
