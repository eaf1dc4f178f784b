#include "SpatialDecoderFixture.h"

#include <cmath>

using namespace mp3sdec;
using namespace mp3sdec::testing;
using pylo::test::TestEntry;
using pylo::test::TestSideInfo;
using pylo::test::TestSurroundFrame;

namespace {

// Expects `out` (six channels) to be `pcm` (two channels) delayed by
// `delay` frames: the input in slots 0 and 1, zeros elsewhere.
void ExpectPassThrough(const std::vector<float>& out, const std::vector<float>& pcm,
                       const std::vector<float>& previous, size_t delay) {
    const size_t frames = pcm.size() / 2;
    for (size_t i = 0; i < frames; ++i)
        for (size_t ch = 0; ch < 6; ++ch) {
            float expected = 0.0f;
            if (ch < 2)
                expected =
                    i >= delay
                        ? pcm[(i - delay) * 2 + ch]
                        : (previous.empty() ? 0.0f : previous[(frames - delay + i) * 2 + ch]);
            ASSERT_EQ(out[i * 6 + ch], expected) << i << " " << ch;
        }
}

} // namespace

TEST_F(SpatialDecoderFixture, CreatedDecoderPassesThroughUntilConfigured) {
    const SpatialDecoderInfo info = decoder->GetInfo();
    EXPECT_EQ(info.maxChannels, 6u);
    EXPECT_EQ(info.configuredType, kTypeNotConfigured);
    Prime({0x00, 0x01, 0x02, 0x03, 0x04, 0x05}); // no surround frame
    const std::vector<float> pcm = Noise();
    EXPECT_EQ(Decode({}, pcm), kTypePassThrough);
    ExpectPassThrough(out, pcm, {}, 0);
    EXPECT_EQ(decoder->GetInfo().sampleRate, 44100u);
    // A surround frame that configures nothing (keep flag 1) before any header.
    EXPECT_EQ(Decode(Frame(Keep()), pcm), kTypeNotConfigured);
    ExpectPassThrough(out, pcm, {}, 0);
}

TEST_F(SpatialDecoderFixture, HeaderConfiguresUpmixAtOnceAndFallbackAndSwitchOrder) {
    const std::vector<uint8_t> first = Frame(TestHeader{});
    Prime(first);
    EXPECT_EQ(decoder->GetInfo().configuredType, kTypeStereoUpmix);
    const std::vector<float> a = Noise(kFrame, 1), b = Noise(kFrame, 2), c = Noise(kFrame, 3),
                             d = Noise(kFrame, 4);
    // The priming frame is decoded again by the interface: keep flag 0, same
    // header, so nothing is set up again and the frame is upmixed.
    EXPECT_EQ(Decode(first, a), kTypeStereoUpmix);
    EXPECT_EQ(Decode(Frame(Keep()), b), kTypeStereoUpmix);
    // No surround frame: delayed pass-through (576 samples).
    const std::vector<uint8_t> plain = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(Decode(plain, c), kTypeFallback);
    ExpectPassThrough(out, c, b, 576);
    ancOut.resize(ancCount);
    EXPECT_EQ(ancOut, plain);
    // The first good frame after it is still passed through, then upmix.
    EXPECT_EQ(Decode(Frame(Keep()), d), kTypePassThrough);
    ExpectPassThrough(out, d, c, 576);
    EXPECT_EQ(Decode(Frame(Keep()), a), kTypeStereoUpmix);
    // Pass-through asked for: delayed input, then one more pass-through.
    EXPECT_EQ(Decode(Frame(Keep()), b, kTypePassThrough), kTypePassThrough);
    ExpectPassThrough(out, b, a, 576);
    EXPECT_EQ(Decode(Frame(Keep()), c), kTypePassThrough);
    EXPECT_EQ(Decode(Frame(Keep()), d), kTypeStereoUpmix);
    for (float v : out)
        ASSERT_TRUE(std::isfinite(v));
}

TEST_F(SpatialDecoderFixture, SurroundFrameIsCutFromTheAncillaryBytes) {
    Prime(Frame(TestHeader{}));
    const std::vector<uint8_t> record = {0xB4, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x5A};
    std::vector<uint8_t> anc = record;
    const std::vector<uint8_t> frame = Frame(Keep());
    anc.insert(anc.end(), frame.begin(), frame.end());
    anc.push_back(0x77);
    EXPECT_EQ(Decode(anc, Noise()), kTypeStereoUpmix);
    ancOut.resize(ancCount);
    std::vector<uint8_t> rest = record;
    rest.push_back(0x77);
    EXPECT_EQ(ancOut, rest);
}

TEST_F(SpatialDecoderFixture, InvalidHeadersPassThroughUntilAChangedValidHeader) {
    const std::vector<float> pcm = Noise();
    struct Case {
        const char* name;
        TestHeader header;
        uint32_t rate;
    };
    TestHeader badType;
    badType.shortHeader = false;
    badType.configType = 5;
    TestHeader noParameters;
    noParameters.shortHeader = false;
    noParameters.parametersPresent = false;
    TestHeader nineEntries; // extra-entry count 7
    nineEntries.extra.assign(8, TestEntry{});
    const Case cases[] = {{"type 5", badType, 44100},
                          {"parameters absent", noParameters, 44100},
                          {"nine entries", nineEntries, 44100},
                          {"rate 32000", TestHeader{}, 32000}};
    for (const Case& c : cases) {
        ASSERT_EQ(SpatialDecoder::Create(decoder, 6), 0);
        Prime(Frame(TestHeader{}), c.rate == 32000 ? 44100 : c.rate);
        EXPECT_EQ(Decode(Frame(TestHeader{}), pcm), c.rate == 32000 ? kTypeStereoUpmix : 8);
        decoder->Configure(c.rate, 2); // nothing fresh loaded: no change
        // The invalid header (the rate case: primed again at that rate).
        std::vector<uint8_t> bad = Frame(c.header);
        if (c.rate == 32000) {
            Prime(Frame(TestHeader{}), 32000);
            EXPECT_EQ(decoder->GetInfo().configuredType, kTypePassThrough) << c.name;
            continue;
        }
        EXPECT_EQ(Decode(bad, pcm), kTypePassThrough) << c.name;
        EXPECT_EQ(decoder->GetInfo().configuredType, kTypePassThrough) << c.name;
        ExpectPassThrough(out, pcm, {}, 0); // not delayed: plain copy
        EXPECT_EQ(Decode(Frame(Keep()), pcm), kTypePassThrough) << c.name;
        // A valid header that differs from the last one read sets up again.
        TestHeader longForm;
        longForm.shortHeader = false;
        const TestHeader next = c.header.shortHeader ? longForm : TestHeader{};
        EXPECT_EQ(Decode(Frame(next), pcm), kTypeStereoUpmix) << c.name;
        EXPECT_EQ(decoder->GetInfo().configuredType, kTypeStereoUpmix) << c.name;
        // Destroy releases the set-up whatever the last header was.
        Decode(Frame(c.header), pcm);
        EXPECT_EQ(SpatialDecoder::Destroy(decoder), 0);
        EXPECT_EQ(SpatialDecoder::Destroy(decoder), 2);
    }
}

TEST_F(SpatialDecoderFixture, GainIndexChangeKeepsTheConfiguration) {
    TestHeader h;
    h.gainIndex = 13;
    Prime(Frame(h));
    const std::vector<float> pcm = Noise();
    EXPECT_EQ(Decode(Frame(h), pcm), kTypeStereoUpmix);
    EXPECT_FLOAT_EQ(decoder->Header().downmixGain, std::pow(2.0f, 1.0f / 6));
    h.gainIndex = 12;
    EXPECT_EQ(Decode(Frame(h), pcm), kTypeStereoUpmix); // not set up again: upmixed at once
    EXPECT_FLOAT_EQ(decoder->Header().downmixGain, 1.0f);
}

TEST_F(SpatialDecoderFixture, EntryWalk) {
    const std::vector<float> pcm = Noise();
    TestLevels levels;
    struct Case {
        const char* name;
        TestHeader header;
        std::vector<int> tail; // bits after the entries (before zero padding)
        int type;
    };
    TestHeader flagged; // id-2 entry, no size field: 8 bits, first one the flag
    flagged.extra = {TestEntry{2, 0, 0, {1, 0, 0, 0, 0, 0, 0, 1}}};
    TestHeader sized; // a sized unknown entry, sized and unsized id-2 entries with flag 0
    sized.extra = {TestEntry{9, 5, 3, {1, 1, 1}}, TestEntry{2, 4, 2, {0, 1}},
                   TestEntry{2, 0, 0, {0, 1, 1, 1, 1, 1, 1, 1}}};
    TestHeader stop; // unknown entry without a size: reading stops
    stop.extra = {TestEntry{3, 0, 0, {}}};
    TestHeader zeroSized; // an id-2 entry of size 0 reads no flag
    zeroSized.extra = {TestEntry{2, 3, 0, {}}, TestEntry{7, 0, 0, {}}};
    const Case cases[] = {
        {"id 2 flag set", flagged, {}, kTypeStereoUpmixFlagged},
        {"sized entries, nonzero padding after all were read", sized, {1}, kTypeFallback},
        {"sized entries, zero padding", sized, {}, kTypeStereoUpmix},
        {"stop: no alignment check", stop, {1, 1, 1}, kTypeStereoUpmix},
        {"id 2 of size 0", zeroSized, {1}, kTypeStereoUpmix},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SpatialDecoder::Create(decoder, 6), 0);
        pylo::test::TestBits bits;
        pylo::test::WriteTestHead(bits, c.header);
        pylo::test::WriteTestParameterBlock(bits, levels, pylo::test::TestCoding::Direct);
        pylo::test::WriteTestExtraEntries(bits, c.header);
        for (int bit : c.tail)
            bits.Put(static_cast<uint32_t>(bit), 1);
        const std::vector<uint8_t> anc = TestSurroundFrame(bits.Bytes());
        Prime(anc);
        EXPECT_EQ(Decode(anc, pcm), c.type) << c.name;
    }
}

TEST_F(SpatialDecoderFixture, BadParameterDataFallsBackForThatFrameOnly) {
    Prime(Frame(TestHeader{}));
    const std::vector<float> pcm = Noise();
    EXPECT_EQ(Decode(Frame(TestHeader{}), pcm), kTypeStereoUpmix);
    // Truncated: the block cut after a few bytes.
    std::vector<uint8_t> payload = TestSideInfo(Keep(), TestLevels{});
    payload.resize(20);
    EXPECT_EQ(Decode(TestSurroundFrame(payload), pcm), kTypeFallback);
    EXPECT_EQ(decoder->GetInfo().configuredType, kTypeStereoUpmix);
    // Escaped frequency differences of 8 take the low-frequency channel to
    // coarse level 12, level 24: outside 0..16.
    pylo::test::TestBits bits;
    bits.Put(1, 1);      // keep
    bits.Put(0xFFF, 12); // channel-enable flags
    bits.Put(1, 1);      // F0
    bits.Put(0x1B, 5);   // all direct but the low-frequency channel
    bits.Put(0, 1);      // F1
    const auto centreGroups = [&bits] {
        for (int i = 0; i < 8; ++i)
            bits.Put(29524, 16); // 4, 4, 4, 4, 4 in base 9
    };
    centreGroups();
    centreGroups();
    bits.Put(0, 1);            // M1
    bits.Put(3, 2);            // LAV 8: cross-set pairs are all escapes
    bits.Put(0, 1);            // the escape
    bits.Put(16 * 17 + 16, 9); // escape values 16, 16: differences 8, 8
    centreGroups();
    centreGroups();
    bits.Put(0, 2); // no LSBs in either set
    EXPECT_EQ(Decode(TestSurroundFrame(bits.Bytes()), pcm), kTypeFallback);
    // Empty payload: removed, no usable side information.
    EXPECT_EQ(Decode(TestSurroundFrame({}), pcm), kTypeFallback);
    EXPECT_EQ(Decode(Frame(Keep()), pcm), kTypePassThrough);
    EXPECT_EQ(Decode(Frame(Keep()), pcm), kTypeStereoUpmix);
}

TEST_F(SpatialDecoderFixture, MonoDownmixIsRecognisedAndPassedThrough) {
    Prime(Frame(TestHeader{}), 48000, 1);
    EXPECT_EQ(decoder->GetInfo().configuredType, kTypeMonoDownmix);
    std::vector<float> mono(kFrame);
    for (size_t i = 0; i < kFrame; ++i)
        mono[i] = static_cast<float>(i) / kFrame;
    std::vector<float> output(kFrame * 6, -1.0f);
    const std::vector<uint8_t> anc = Frame(Keep());
    size_t count = 0, ancCount = 0;
    std::vector<uint8_t> ancOut(anc.size());
    ASSERT_EQ(decoder->DecodeFrame(mono.data(), mono.size(), anc.data(), anc.size(), output.data(),
                                   output.size(), &count, 8, false, false, ancOut.data(),
                                   ancOut.size(), &ancCount),
              0);
    EXPECT_EQ(count, kFrame * 6);
    EXPECT_EQ(decoder->GetInfo().lastFrameType, kTypePassThrough);
    for (size_t i = 0; i < kFrame; ++i) {
        EXPECT_EQ(output[i * 6], i < 576 ? 0.0f : mono[i - 576]);
        for (int ch = 1; ch < 6; ++ch)
            EXPECT_EQ(output[i * 6 + ch], 0.0f);
    }
}

TEST_F(SpatialDecoderFixture, OutputTooSmallWritesNothing) {
    Prime(Frame(TestHeader{}));
    const std::vector<float> pcm = Noise();
    std::vector<float> output(kFrame * 6 - 1, 7.0f);
    size_t count = 5;
    EXPECT_EQ(decoder->DecodeFrame(pcm.data(), pcm.size(), nullptr, 0, output.data(), output.size(),
                                   &count, 8, false, false, nullptr, 0, nullptr),
              1);
    EXPECT_EQ(count, 0u);
    for (float v : output)
        ASSERT_EQ(v, 7.0f);
}

TEST_F(SpatialDecoderFixture, FewerOutputSlotsThanSixPassThrough) {
    ASSERT_EQ(SpatialDecoder::Create(decoder, 2), 0);
    Prime(Frame(TestHeader{}));
    const std::vector<float> pcm = Noise();
    std::vector<float> output(kFrame * 2);
    size_t count = 0;
    const std::vector<uint8_t> anc = Frame(TestHeader{});
    ASSERT_EQ(decoder->DecodeFrame(pcm.data(), pcm.size(), anc.data(), anc.size(), output.data(),
                                   output.size(), &count, 8, false, false, nullptr, 0, nullptr),
              0);
    EXPECT_EQ(count, kFrame * 2);
    EXPECT_EQ(decoder->GetInfo().lastFrameType, kTypePassThrough);
    EXPECT_EQ(output[576 * 2], pcm[0]);
}

TEST_F(SpatialDecoderFixture, UpmixFromSideInformationGivesTheTransmittedLevelsAndLatencies) {
    TestLevels levels;
    for (auto& set : levels.level)
        for (int b = 0; b < 20; ++b)
            set[1][b] = 11; // centre +9 dB, the rest 0 dB
    const std::vector<uint8_t> anc = Frame(TestHeader{}, levels);
    Prime(anc);
    std::array<double, 6> energy{};
    for (int f = 0; f < 20; ++f) {
        ASSERT_EQ(Decode(anc, Noise(kFrame, 100 + f)), kTypeStereoUpmix);
        if (f < 2)
            continue;
        for (size_t i = 0; i < kFrame; ++i)
            for (int ch = 0; ch < 6; ++ch)
                energy[ch] += double(out[i * 6 + ch]) * out[i * 6 + ch];
    }
    // The low-frequency channel sounds in partition 0 only; the other five
    // share the rest: centre 7.943 / 11.943, the others 1 / 11.943 each.
    const double shared = energy[0] + energy[1] + energy[2] + energy[4] + energy[5];
    EXPECT_NEAR(energy[2] / shared, 7.943 / 11.943, 0.02);
    for (int ch : {0, 1, 4, 5})
        EXPECT_NEAR(energy[ch] / shared, 1.0 / 11.943, 0.01) << ch;
    EXPECT_LT(energy[3] / shared, 0.02);

    // An impulse: 576 samples later on every channel, 1,190 more on the
    // surrounds (27 ms at 44,100 Hz); the delayed pass-through lines up.
    ASSERT_EQ(SpatialDecoder::Create(decoder, 6), 0);
    Prime(Frame(TestHeader{}));
    std::vector<float> stream;
    const size_t at = 1152 + 300;
    for (int f = 0; f < 4; ++f) {
        std::vector<float> pcm(2 * kFrame, 0.0f);
        if (at / kFrame == size_t(f))
            pcm[2 * (at % kFrame)] = pcm[2 * (at % kFrame) + 1] = 1.0f;
        ASSERT_EQ(Decode(Frame(TestHeader{}), pcm), kTypeStereoUpmix);
        stream.insert(stream.end(), out.begin(), out.end());
    }
    for (int ch = 0; ch < 6; ++ch) {
        size_t peak = 0;
        for (size_t i = 0; i < stream.size() / 6; ++i)
            if (std::fabs(stream[i * 6 + ch]) > std::fabs(stream[peak * 6 + ch]))
                peak = i;
        EXPECT_EQ(peak, at + 576 + (ch >= 4 ? 1190 : 0)) << ch;
    }
    std::vector<float> pcm(2 * kFrame, 0.0f);
    pcm[0] = 1.0f;
    EXPECT_EQ(Decode({}, pcm), kTypeFallback);
    EXPECT_EQ(out[576 * 6], 1.0f);
}

TEST_F(SpatialDecoderFixture, UnityGainAndLowFrequencyAttenuationFlags) {
    // Type 1 with the unity-gain flag upmixes as a type-2 header of gain 1.0
    // (index 12) does; the attenuation flag divides channel 3 by 3.1622777.
    TestHeader unityHeader;
    unityHeader.gainIndex = 12;
    struct Run {
        TestHeader header;
        bool unity, attenuate;
        std::vector<float> out;
    };
    std::vector<Run> runs = {{TestHeader{}, true, false, {}},
                             {unityHeader, false, false, {}},
                             {unityHeader, false, true, {}},
                             {TestHeader{}, false, false, {}}};
    for (Run& r : runs) {
        ASSERT_EQ(SpatialDecoder::Create(decoder, 6), 0);
        const std::vector<uint8_t> anc = Frame(r.header);
        Prime(anc);
        for (int f = 0; f < 3; ++f) {
            const std::vector<float> pcm = Noise(kFrame, 50 + f);
            r.out.assign(kFrame * 6, 0.0f);
            size_t count = 0;
            ASSERT_EQ(decoder->DecodeFrame(pcm.data(), pcm.size(), anc.data(), anc.size(),
                                           r.out.data(), r.out.size(), &count, 8, r.unity,
                                           r.attenuate, nullptr, 0, nullptr),
                      0);
            ASSERT_EQ(decoder->GetInfo().lastFrameType, kTypeStereoUpmix);
        }
    }
    EXPECT_EQ(runs[0].out, runs[1].out);
    for (size_t i = 0; i < kFrame * 6; ++i) {
        if (i % 6 == 3)
            EXPECT_FLOAT_EQ(runs[2].out[i], runs[1].out[i] / 3.1622777f);
        else
            EXPECT_EQ(runs[2].out[i], runs[1].out[i]);
    }
    EXPECT_NE(runs[3].out, runs[0].out); // 0.63 without the flag
}
