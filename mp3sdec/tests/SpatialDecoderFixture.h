#pragma once
#include "SpatialDecoder.h"

#include "SurroundTestWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace mp3sdec::testing {

using pylo::test::TestHeader;
using pylo::test::TestLevels;

constexpr size_t kFrame = 1152;

// A decoder for six output channels and helpers to feed it stereo frames
// with ancillary bytes built by the test-side writer.
class SpatialDecoderFixture : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SpatialDecoder::Create(decoder, 6), 0); }

    static std::vector<uint8_t>
    Frame(const TestHeader& header, const TestLevels& levels = {},
          pylo::test::TestCoding coding = pylo::test::TestCoding::Direct) {
        return pylo::test::TestSurroundFrame(pylo::test::TestSideInfo(header, levels, coding));
    }
    static TestHeader Keep() {
        TestHeader h;
        h.keep = true;
        return h;
    }

    std::vector<float> Noise(size_t frames = kFrame, uint32_t seed = 1) const {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(-0.5f, 0.5f);
        std::vector<float> pcm(frames * 2);
        for (float& v : pcm)
            v = u(rng);
        return pcm;
    }

    // Primes the decoder with the first frame's ancillary bytes, as the
    // decoder interface does.
    void Prime(const std::vector<uint8_t>& ancillary, uint32_t rate = 44100,
               uint32_t channels = 2) {
        decoder->FindSurroundFrame(ancillary.data(), ancillary.size(), nullptr, 0, nullptr);
        decoder->Configure(rate, channels);
    }

    // Decodes one frame; returns the frame type.
    int Decode(const std::vector<uint8_t>& ancillary, const std::vector<float>& pcm,
               int outputType = 8) {
        out.assign(pcm.size() / 2 * 6, -1.0f);
        ancOut.assign(ancillary.size() + 8, 0xEE);
        ancCount = 12345;
        size_t count = 0;
        EXPECT_EQ(decoder->DecodeFrame(pcm.data(), pcm.size(), ancillary.data(), ancillary.size(),
                                       out.data(), out.size(), &count, outputType, false, false,
                                       ancOut.data(), ancOut.size(), &ancCount),
                  0);
        EXPECT_EQ(count, out.size());
        return decoder->GetInfo().lastFrameType;
    }

    std::unique_ptr<SpatialDecoder> decoder;
    std::vector<float> out;
    std::vector<uint8_t> ancOut;
    size_t ancCount = 0;
};

} // namespace mp3sdec::testing
