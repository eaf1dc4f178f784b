/*
 * Feeds synthetic 576-line spectra to SpectralConcealment as good granules (first argument of
 * Process false), then passes bad ones (true) and checks what lands in the buffer and the side
 * information. What a bad granule gets depends on the good ones the same object saw before, so the
 * order of calls matters and the tests build fresh objects.
 */
#include "SpectralConcealment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using pylo::mp3core::GranuleChannelInfo;
using pylo::mp3core::MpegVersion;
using pylo::mp3core::SpectralConcealment;

namespace {

GranuleChannelInfo LongGranule() {
    GranuleChannelInfo g;
    g.globalGain = 140;
    return g;
}

std::vector<float> Spectrum(float scale) {
    std::vector<float> s(576);
    for (int k = 0; k < 576; ++k)
        s[k] = scale * std::sin(0.37f * k + 0.1f) * (k < 300 ? 1.0f : 0.2f);
    return s;
}

unsigned ConcealOnce(SpectralConcealment& c, std::vector<float>& out, GranuleChannelInfo& g) {
    // The 123 filler makes any line that Process leaves unwritten fail the checks for silence.
    out.assign(576, 123.0f);
    return c.Process(true, MpegVersion::Mpeg1, 0, g, out.data(), 0, 576);
}

} // namespace

TEST(SpectralConcealment, BadGranuleRightAfterResetIsSilent) {
    SpectralConcealment c;
    std::vector<float> out;
    GranuleChannelInfo g;
    EXPECT_EQ(ConcealOnce(c, out, g), SpectralConcealment::kConcealedSubbands * 18);
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
}

TEST(SpectralConcealment, ShortBlockGranulesAreNotStored) {
    SpectralConcealment c;
    GranuleChannelInfo shortBlock;
    // Window switching with block type 2 marks short blocks. Had one of these non-zero spectra
    // been stored, the bad granule below would not be silent.
    shortBlock.windowSwitching = true;
    shortBlock.blockType = 2;
    for (int i = 0; i < 4; ++i) {
        std::vector<float> s = Spectrum(1.0f);
        c.Process(false, MpegVersion::Mpeg1, 0, shortBlock, s.data(), 0, 576);
    }
    std::vector<float> out;
    GranuleChannelInfo g;
    ConcealOnce(c, out, g);
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
}

// Band 0 gets the stored mean magnitudes with random signs; the other bands
// get noise with the mean spectrum's band energy; the side information is the
// last stored granule's. The four stored spectra are one shape at scales 1 to
// 4, so the mean magnitude (the four summed, over three) is 10/3 of the
// shape's.
TEST(SpectralConcealment, KeepsBandZeroMagnitudesAndBandEnergies) {
    SpectralConcealment c;
    for (int i = 0; i < 4; ++i) {
        GranuleChannelInfo g = LongGranule();
        // The gains run from 140 to 143, so 143 after concealment can only come from the last
        // stored granule.
        g.globalGain = static_cast<uint16_t>(140 + i);
        std::vector<float> s = Spectrum(1.0f + i);
        c.Process(false, MpegVersion::Mpeg1, 0, g, s.data(), 0, 576);
    }
    const std::vector<float> shape = Spectrum(1.0f);
    const double meanScale = 10.0 / 3.0;
    std::vector<float> out;
    GranuleChannelInfo g;
    ConcealOnce(c, out, g);
    EXPECT_EQ(g.globalGain, 143);
    EXPECT_EQ(out[0], 0.0f) << "the lowest line is not stored";
    for (int k = 1; k < 4; ++k) { // band 0 at 44.1 kHz: lines 0..3
        const double want = meanScale * std::fabs(shape[k]);
        EXPECT_NEAR(std::fabs(out[k]), want, 1e-5 * (1 + want)) << k;
    }
    const int edges[] = {4, 8, 12, 16, 20, 24, 30, 36, 44, 52, 62, 74, 90, 110, 134, 162, 196};
    for (size_t b = 0; b + 1 < sizeof(edges) / sizeof(edges[0]); ++b) {
        double shapeEnergy = 0, got = 0;
        for (int k = edges[b]; k < edges[b + 1]; ++k) {
            shapeEnergy += double(shape[k]) * shape[k];
            got += double(out[k]) * out[k];
        }
        // Energy grows with the square of the scale: 100/9, about 11.1 times the shape's. Only the
        // band's sum is compared, because the single lines are noise.
        const double want = meanScale * meanScale * shapeEnergy;
        EXPECT_NEAR(got, want, 1e-4 * want) << "band " << b + 1;
    }
}

TEST(SpectralConcealment, SameSequenceGivesSameValues) {
    auto run = [] {
        SpectralConcealment c;
        for (int i = 0; i < 3; ++i) {
            std::vector<float> s = Spectrum(2.0f);
            GranuleChannelInfo g = LongGranule();
            c.Process(false, MpegVersion::Mpeg2, 1, g, s.data(), 1, 576);
        }
        std::vector<float> all;
        for (int i = 0; i < 3; ++i) {
            std::vector<float> s(576, 0.0f);
            GranuleChannelInfo g;
            c.Process(true, MpegVersion::Mpeg2, 1, g, s.data(), 1, 576);
            all.insert(all.end(), s.begin(), s.end());
        }
        return all;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    // Consecutive bad granules get new noise.
    EXPECT_NE(std::vector<float>(first.begin() + 20, first.begin() + 100),
              std::vector<float>(first.begin() + 596, first.begin() + 676));
}
