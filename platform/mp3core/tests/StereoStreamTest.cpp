#include "CoreTestUtil.h"

#include "TestLayer3Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace coretest;
using pylo::test::BuildLayer3Frame;
using pylo::test::TestChannelData;
using pylo::test::TestLayer3Frame;

namespace {

// Block types cycled over the granules: long, start, short, stop, start,
// mixed, stop, long (0..3 with 4 = mixed short blocks).
const unsigned kBlockCycle[8] = {0, 1, 2, 3, 1, 4, 3, 0};

std::vector<int> RandomLines(std::mt19937& rng, size_t nonZeroUpTo) {
    std::vector<int> lines(576, 0);
    for (size_t i = 0; i < nonZeroUpTo; ++i)
        lines[i] = static_cast<int>(rng() % 3) - 1;
    return lines;
}

void SetBlocks(TestChannelData& c, unsigned kind) {
    c.windowSwitching = kind != 0;
    c.blockType = kind == 4 ? 2 : kind;
    c.mixedBlock = kind == 4;
    if (kind == 2 || kind == 4) {
        c.subblockGain[0] = 0;
        c.subblockGain[1] = 1;
        c.subblockGain[2] = 2;
    }
}

// Scalefactor widths per value in transmission order, for MPEG-1 with
// slen1/slen2 or MPEG-2 with one width for all groups.
std::vector<unsigned> Mpeg1Widths(unsigned kind, unsigned slen1, unsigned slen2) {
    std::vector<unsigned> w;
    if (kind == 2 || kind == 4) {
        if (kind == 4)
            w.insert(w.end(), 8, slen1);
        w.insert(w.end(), kind == 4 ? 9 : 18, slen1);
        w.insert(w.end(), 18, slen2);
    } else {
        w.insert(w.end(), 11, slen1);
        w.insert(w.end(), 10, slen2);
    }
    return w;
}

size_t LsfIntensityCount(unsigned kind) {
    // Table for slen (3, 3, 3, 0) of the intensity channel: long 7+7+7,
    // short 12+12+12, mixed 6+15+12.
    return kind == 0 || kind == 1 || kind == 3 ? 21 : (kind == 2 ? 36 : 33);
}

// A joint-stereo frame at the highest bitrate of its version.
TestLayer3Frame JointFrame(unsigned versionBits, unsigned modeExtension) {
    TestLayer3Frame f;
    f.header.versionBits = versionBits;
    f.header.bitrateIndex = 14;
    f.header.mode = 1;
    f.header.modeExtension = modeExtension;
    return f;
}

std::vector<uint8_t> WriteStream(const std::vector<TestLayer3Frame>& frames) {
    std::vector<uint8_t> out;
    for (const auto& f : frames) {
        const auto bytes = BuildLayer3Frame(f);
        EXPECT_FALSE(bytes.empty());
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Intensity stereo (with and without mid/side) over long, short and mixed
// blocks. The right channel is non-zero only in its lowest lines, so the
// bands above are intensity coded with the positions in its scalefactors
// (7 is the illegal MPEG-1 position: such bands fall back to mid/side).
std::vector<uint8_t> Mpeg1IntensityStream() {
    std::mt19937 rng(7);
    std::vector<TestLayer3Frame> frames;
    for (unsigned n = 0; n < 24; ++n) {
        TestLayer3Frame f = JointFrame(3, (n / 4) % 2 ? 3 : 1);
        for (unsigned gr = 0; gr < 2; ++gr) {
            const unsigned kind = kBlockCycle[(2 * n + gr) % 8];
            for (unsigned ch = 0; ch < 2; ++ch) {
                TestChannelData& c = f.channels[gr][ch];
                SetBlocks(c, kind);
                c.globalGain = 180;
                c.scalefacCompress = 15; // slen1 4, slen2 3
                c.scalefactorBits = Mpeg1Widths(kind, 4, 3);
                for (size_t i = 0; i < c.scalefactorBits.size(); ++i)
                    c.scalefactors.push_back(ch == 0 ? static_cast<unsigned>(rng() % 4)
                                                     : static_cast<unsigned>((i + n) % 8));
                c.lines = RandomLines(rng, ch == 0 ? 560 : 10 + n % 3 * 20);
            }
        }
        frames.push_back(f);
    }
    return WriteStream(frames);
}

// MPEG-2 at 22.05 kHz with long, short and mixed blocks: with intensity
// stereo (both intensity scales, and the illegal position, the largest value
// of the band's width, in some bands) or with mid/side only.
//
// With intensity the mixed blocks are left out: there the peer decoder and a
// third one disagree with each other (and with us); this core keeps the
// standard's layout of six long bands and short bands from band 3.
std::vector<uint8_t> Mpeg2Stream(bool intensity) {
    std::mt19937 rng(11);
    std::vector<TestLayer3Frame> frames;
    for (unsigned n = 0; n < 40; ++n) {
        TestLayer3Frame f = JointFrame(2, intensity ? ((n / 8) % 2 ? 3 : 1) : 2);
        const unsigned kind = intensity && kBlockCycle[n % 8] == 4 ? 2 : kBlockCycle[n % 8];
        for (unsigned ch = 0; ch < 2; ++ch) {
            TestChannelData& c = f.channels[0][ch];
            SetBlocks(c, kind);
            c.globalGain = 180;
            if (ch == 0 || !intensity) {
                c.scalefacCompress = 0; // no scalefactor bits
            } else {
                c.scalefacCompress = 2 * 129 + (n / 2) % 2; // slen 3, 3, 3; intensity scale
                const size_t count = LsfIntensityCount(kind);
                c.scalefactorBits.assign(count, 3);
                for (size_t i = 0; i < count; ++i)
                    c.scalefactors.push_back(static_cast<unsigned>((i * 3 + n) % 8));
            }
            c.lines = RandomLines(rng, ch == 0 ? 560 : 8 + n % 4 * 12);
        }
        frames.push_back(f);
    }
    return WriteStream(frames);
}

void ExpectMatchesPeer(const std::vector<uint8_t>& stream, const std::string& name) {
    ASSERT_FALSE(stream.empty());
    const std::string path = ::testing::TempDir() + "/" + name + ".mp3";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(stream.data(), 1, stream.size(), f);
    std::fclose(f);
    const std::vector<float> peer = DecodeWithMpg123(path).samples;
    ASSERT_FALSE(peer.empty());
    const Decoded ours = DecodeAll(stream);
    EXPECT_EQ(ours.channels, 2u);
    for (const auto& [word, count] : ours.statuses)
        EXPECT_FALSE(pylo::mp3core::IsFrameStatus(word)) << std::hex << word;
    // The stream's last frame cannot be confirmed by a following header, so
    // compare what both decoders delivered.
    const SampleDifference d = Difference(ours.pcm, peer);
    EXPECT_GT(d.compared, peer.size() / 2);
    double peak = 0;
    for (float v : peer)
        peak = std::max(peak, double(std::fabs(v)));
    EXPECT_GT(peak, 0.01); // the streams carry real signal
    EXPECT_LT(d.rms, std::pow(2.0, -15) / std::sqrt(12.0)) << name;
    EXPECT_LT(d.max, std::pow(2.0, -14)) << name;
}

} // namespace

TEST(StereoStreams, Mpeg1IntensityWithShortAndMixedBlocksMatchesPeer) {
    ExpectMatchesPeer(Mpeg1IntensityStream(), "intensity_mpeg1");
}

TEST(StereoStreams, Mpeg2IntensityMatchesPeer) {
    ExpectMatchesPeer(Mpeg2Stream(true), "intensity_mpeg2");
}

TEST(StereoStreams, Mpeg2MidSideWithShortAndMixedBlocksMatchesPeer) {
    ExpectMatchesPeer(Mpeg2Stream(false), "midside_mpeg2");
}
