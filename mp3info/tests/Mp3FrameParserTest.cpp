/*
 * Checks Mp3FrameParser on synthetic streams: bytes go in through Feed, DecodeFrame takes frames
 * out with a status word, and GetInfo shows what was decided. The first decoded frame settles
 * whether SBR is active, so the tests vary what that frame carries and then watch later ones.
 * Status 0 means a decoded frame and 0x81010004 the end of the stream.
 */
#include "frame/Mp3FrameParser.h"

#include "Mp3ProFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mp3info;

namespace {

struct Releaser {
    void operator()(Mp3FrameParser* p) const { p->Release(); }
};
using ParserPtr = std::unique_ptr<Mp3FrameParser, Releaser>;

// The parser's buffer takes 8,192 bytes at most, so only the start of a longer stream gets in. End
// of input is set after the feed, since callers of this helper hand over nothing more.
ParserPtr Fed(const std::vector<uint8_t>& bytes, bool end = true) {
    ParserPtr p(Mp3FrameParser::Create({}));
    EXPECT_EQ(p->Feed(bytes.data(), bytes.size()), std::min<size_t>(bytes.size(), 8192));
    if (end)
        p->SetEndOfInput();
    return p;
}

// The default 4,608 bytes hold one frame of 1,152 samples in two channels at 2 bytes each; a
// smaller bufferBytes provokes the size error.
uint32_t Decode(Mp3FrameParser& p, size_t* count = nullptr, size_t bufferBytes = 4608) {
    std::vector<uint8_t> out(bufferBytes);
    size_t n = 0;
    const uint32_t status = p.DecodeFrame(out.data(), out.size(), &n, 0, 0);
    if (count)
        *count = n;
    return status;
}

} // namespace

TEST(Mp3FrameParser, FullRateStreamHasNoSbr) {
    auto s = fixture::LowRateStream(2, 20, 3, 0); // MPEG-1, 44.1 kHz
    // The element suits a two-channel frame, so the 44.1 kHz core rate alone keeps SBR off.
    s.ancillary = [](size_t) { return fixture::SbrElement(2); };
    ParserPtr p = Fed(pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(s)));
    size_t count = 0;
    ASSERT_EQ(Decode(*p, &count), 0u);
    const FrameParserInfo* info = p->GetInfo();
    EXPECT_EQ(info->sbrActive, 0u);
    EXPECT_EQ(info->layer, 3u);
    EXPECT_EQ(info->version, 0u);
    EXPECT_EQ(info->outputSampleRate, 44100u);
    EXPECT_EQ(info->outputChannels, 2u);
    EXPECT_EQ(info->bitrate, 128000u);
    EXPECT_EQ(count, 4608u);
}

TEST(Mp3FrameParser, LowRateStreamWithSbrPayload) {
    for (unsigned channels : {1u, 2u}) {
        auto s = fixture::LowRateStream(channels, 20);
        s.ancillary = [channels](size_t) { return fixture::SbrElement(channels); };
        ParserPtr p = Fed(pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(s)));
        size_t count = 0;
        ASSERT_EQ(Decode(*p, &count), 0u);
        const FrameParserInfo* info = p->GetInfo();
        EXPECT_EQ(info->sbrActive, 1u) << channels;
        EXPECT_EQ(info->sampleRate, 22050u);
        EXPECT_EQ(info->outputSampleRate, 44100u);
        EXPECT_EQ(info->outputSampleRate2, 44100u);
        EXPECT_EQ(info->outputChannels, channels);
        // The 576 core samples become 1,152 at the doubled rate, with 2 bytes per sample and
        // channel: 2,304 bytes for mono, 4,608 for stereo.
        EXPECT_EQ(count, 1152u * 2 * channels);
        // Later frames without a header keep SBR active.
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(Decode(*p), 0u);
        EXPECT_EQ(p->GetInfo()->sbrActive, 1u);
    }
}

TEST(Mp3FrameParser, FirstFrameWithoutPayloadDecidesAndLaterParsesWarn) {
    auto s = fixture::LowRateStream(2, 20);
    s.ancillary = [](size_t i) {
        return i == 0 ? std::vector<uint8_t>{} : fixture::SbrElement(2, true);
    };
    ParserPtr p = Fed(pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(s)));
    ASSERT_EQ(Decode(*p), 0u);
    for (int frame = 1; frame <= 6; ++frame)
        EXPECT_EQ(Decode(*p), 0u) << frame;
    // Frame 0 has fixed SBR as off. Frames 1 to 6 carry payloads and still give 0; the warning
    // starts with frame 7 and repeats.
    EXPECT_EQ(Decode(*p), 0x41010003u);
    EXPECT_EQ(Decode(*p), 0x41010003u);
    EXPECT_EQ(p->GetInfo()->sbrActive, 0u);
    EXPECT_EQ(p->GetInfo()->outputSampleRate, 22050u);
}

TEST(Mp3FrameParser, BufferTooSmallAndEndOfInput) {
    auto s = fixture::LowRateStream(2, 4);
    std::vector<uint8_t> bytes = pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(s));
    ParserPtr p = Fed(bytes);
    size_t count = 99;
    EXPECT_EQ(Decode(*p, &count, 100), 0xC1010003u);
    EXPECT_EQ(count, 0u);

    bytes.resize(bytes.size() - 50); // the last frame ends early
    ParserPtr q = Fed(bytes);
    uint32_t status = 0;
    int frames = 0;
    while ((status = Decode(*q)) == 0)
        ++frames;
    EXPECT_EQ(status, 0x81010004u);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(q->IsEndOfStream(), 1);
    EXPECT_EQ(Decode(*q), 0x81010004u);
}

TEST(Mp3FrameParser, CrcProtectedFramesAndSkippedBytes) {
    auto s = fixture::LowRateStream(1, 6);
    s.frame.protect = true;
    s.ancillary = [](size_t) { return fixture::SbrElement(1); };
    std::vector<uint8_t> good = {0x00, 0x12, 0x34};
    for (const auto& f : pylo::test::BuildSyntheticFrames(s))
        good.insert(good.end(), f.begin(), f.end());
    ParserPtr p = Fed(good);
    ASSERT_EQ(Decode(*p), 0u);
    // The three leading bytes hold no sync and are passed over: 3 * 8 = 24 bits.
    EXPECT_EQ(p->SkippedBits(), 24u);
    EXPECT_EQ(p->GetInfo()->sbrActive, 1u);

    s.frame.corruptCrc = true;
    ParserPtr q = Fed(pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(s)));
    EXPECT_EQ(Decode(*q), 0x41010001u);
    EXPECT_EQ(q->GetInfo()->crcOrSideInfoFailed, 1u);
    EXPECT_EQ(q->GetInfo()->sbrActive, 0u) << "the first frame decided: no payload";

    // With skipCrc set, the same damaged stream decodes with status 0 and its first frame's
    // payload counts again.
    Mp3FrameParserOptions skip;
    skip.skipCrc = 1;
    ParserPtr r(Mp3FrameParser::Create(skip));
    const auto bytes = pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(s));
    r->Feed(bytes.data(), bytes.size());
    EXPECT_EQ(Decode(*r), 0u);
    EXPECT_EQ(r->GetInfo()->sbrActive, 1u);
}

TEST(Mp3FrameParser, RingBufferFeedsInPieces) {
    auto s = fixture::LowRateStream(2, 200);
    s.ancillary = [](size_t i) { return fixture::SbrElement(2, i % 8 == 0); };
    const auto bytes = pylo::test::Concatenate(pylo::test::BuildSyntheticFrames(s));
    ParserPtr p(Mp3FrameParser::Create({}));
    size_t fed = 0;
    int frames = 0;
    for (int guard = 0; guard < 10000; ++guard) {
        // Feed may take less than offered when the buffer is full, so fed advances by its return
        // value; once the whole stream is in, the size offered is 0.
        fed += p->Feed(bytes.data() + fed, std::min<size_t>(bytes.size() - fed, 3000));
        EXPECT_LE(p->BytesAvailable() + p->FreeBytes(), 8192u);
        if (fed == bytes.size())
            p->SetEndOfInput();
        // A status other than 0 or the end code just goes round again with more input; guard keeps
        // a parser that stops advancing from looping forever.
        const uint32_t status = Decode(*p);
        if (status == 0)
            ++frames;
        else if (status == 0x81010004u)
            break;
    }
    EXPECT_EQ(frames, 200);
    EXPECT_EQ(p->GetInfo()->sbrActive, 1u);
}
