// The decoder handle's own logic (priming passes, carry, header-frame drop,
// trimming, bitrate average, end of stream) over scripted parts.
#include "DecoderParts.h"
#include "mp3core/CoreStatus.h"
#include "mp3sdec/SurroundMp3Decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace mp3sdec {
namespace {

namespace smd = SurroundMp3Decoder;
namespace corestatus = pylo::mp3core::status;

// One step of the scripted core: what a single Decode call delivers and reports. The defaults
// describe a clean stereo frame without ancillary bytes.
struct ScriptFrame {
    int channels = 2;
    int samples = 1152; // per channel
    uint32_t bitrate = 128000;
    std::vector<uint8_t> ancillary; // delivered with this frame
    bool vbrHeader = false;         // the record scan skips it
    uint32_t status = 0;
};

// The record values are handed out once per pass, with the first frame that is not a VBR header.
struct Script {
    std::vector<ScriptFrame> frames;
    uint32_t recordDelay = 0, recordLength = 0;
};

// Every sample of frame k holds the index of its sample frame in the stream
// (header frames included), the same in every channel.
class ScriptCore : public CorePart {
  public:
    // The script is copied, so a test has to finish it before the handle makes its core.
    explicit ScriptCore(const Script& s) : s_(s) {}
    // Goes back to the first frame and to sample index 0, and asks for new input before the next
    // frame. The last bitrate and channel count are kept.
    void Reset() override { next_ = 0, fed_ = false, end_ = false, scanDone_ = false, first_ = 0; }
    // Takes all input at once and ignores its content. Once bytes have arrived, a later empty call
    // does not undo that, so a single feed is enough for the whole script.
    uint32_t Feed(const uint8_t*, int32_t count, int32_t* taken) override {
        fed_ = fed_ || count > 0;
        *taken = count;
        return 0;
    }
    uint32_t SetEndOfInput() override {
        end_ = true;
        return 0;
    }
    bool EndReached() const override { return end_ && next_ >= s_.frames.size(); }
    // Plays one scripted frame per call. Both output counts are cleared first, so the early
    // returns report no samples and no ancillary bytes. Running out of frames means end of stream
    // only after SetEndOfInput; before that the core asks for more data.
    uint32_t Decode(pylo::mp3core::Mp3CoreDecodeArgs& args) override {
        args.pcmBytes = 0;
        args.ancillaryCount = 0;
        if (next_ >= s_.frames.size())
            return end_ ? corestatus::kSyncEof : corestatus::kSyncNeedData;
        if (!fed_)
            return corestatus::kSyncNeedData;
        const ScriptFrame& f = s_.frames[next_++];
        const uint32_t floats = static_cast<uint32_t>(f.samples * f.channels);
        EXPECT_LE(floats * 4, args.pcmCapacityBytes);
        // Dividing by the channel count gives all channels of a sample frame the same value. In
        // stereo frame 1, which starts at 1152, floats 0 and 1 hold 1152 and floats 2 and 3 hold
        // 1153. Tests can thus read the stream position straight from the output.
        for (uint32_t i = 0; i < floats; ++i)
            args.pcm[i] = static_cast<float>(first_ + i / static_cast<uint32_t>(f.channels));
        first_ += static_cast<uint32_t>(f.samples);
        args.pcmBytes = floats * 4;
        EXPECT_LE(f.ancillary.size(), args.ancillaryCapacity);
        std::memcpy(args.ancillary, f.ancillary.data(), f.ancillary.size());
        args.ancillaryCount = static_cast<uint32_t>(f.ancillary.size());
        // A VBR header answers the request with zeros and leaves the scan open, so the following
        // frame still delivers the record. After that the caller's words are left alone until
        // Reset.
        if (args.lengthRequest && !scanDone_) {
            *args.delay = f.vbrHeader ? 0 : s_.recordDelay;
            *args.length = f.vbrHeader ? 0 : s_.recordLength;
            scanDone_ = !f.vbrHeader;
        }
        bitrate_ = f.bitrate;
        channels_ = static_cast<uint32_t>(f.channels);
        return f.status;
    }
    uint32_t LastBitrate() const override { return bitrate_; }
    uint32_t LastChannels() const override { return channels_; }
    // A single 0xEE byte stands for the reservoir's leftover, easy to tell from the index and 0xA0
    // pairs that Frames attaches.
    void FetchAncillary(uint8_t* out, int32_t, int32_t* count) override {
        out[0] = 0xEE;
        *count = 1;
    }

  private:
    Script s_;
    size_t next_ = 0;
    bool fed_ = false, end_ = false, scanDone_ = false;
    uint32_t first_ = 0, bitrate_ = 0, channels_ = 0;
};

// Answers with a prepared block whatever the input is. With ok false, Parse fails and Info returns
// null.
class FixedInfo : public StreamInfoPart {
  public:
    FixedInfo(const Mp3StreamInfoBlock& block, bool ok) : block_(block), ok_(ok) {}
    bool Parse(const uint8_t*, uint32_t size, uint32_t) override {
        // A power of two shares no bit with its predecessor: 128 & 127 is 0, while 100 & 99 is 96.
        // The 100 bytes that several tests prime with must therefore arrive here in a copy of
        // another size.
        EXPECT_EQ(size & (size - 1), 0u) << "priming copy is a power of two";
        return ok_;
    }
    const Mp3StreamInfoBlock* Info() const override { return ok_ ? &block_ : nullptr; }
    uint32_t SeekPercent(float) override { return 0; }

  private:
    Mp3StreamInfoBlock block_;
    bool ok_;
};

// Passes the input into six-channel frames and records what it was given.
struct SpatialLog {
    // The three vectors grow together, one entry per successful DecodeFrame call, so equal indexes
    // belong to the same call.
    std::vector<float> firstInputSample;
    std::vector<std::vector<uint8_t>> ancillary;
    std::vector<int> outputTypes;
    // Byte count of the latest prescan; -1 means that none has run.
    int prescanAncillary = -1;
};

// The log is held by reference and belongs to ScriptParts, so it can still be read after the
// handle is closed. The ScriptParts object must outlive the handle.
class PassSpatial : public SpatialPart {
  public:
    PassSpatial(SpatialLog& log, int configuredType) : log_(log), type_(configuredType) {}
    // Notes the byte count and reports 3, which is the search's result for no frame found.
    int FindSurroundFrame(const uint8_t*, int32_t count) override {
        log_.prescanAncillary = count;
        return 3;
    }
    // Info shows the type chosen by the test only from here on; before that it reports
    // kTypeNotConfigured.
    int Configure(uint32_t, uint32_t) override {
        configured_ = type_;
        return 0;
    }
    SpatialDecoderInfo Info() const override { return {44100, 6, last_, configured_}; }
    int SetDelays(int, int) override { return 0; }
    // Expects interleaved stereo. The two input channels go to output channels 0 and 1 and the
    // other four are silent. There is no delay line here, so any latency the handle allows for
    // shows up as a shift in the sample values.
    int DecodeFrame(const float* in, int32_t inSamples, const uint8_t* anc, int32_t ancCount,
                    float* out, int32_t cap, int32_t* outCount, int type, int, int, uint8_t*,
                    int32_t, int32_t*) override {
        const int32_t frames = inSamples / 2;
        // Checked before anything is written or logged. An input of 2304 floats is 1152 sample
        // frames and needs 1152 * 6 = 6912 floats of room.
        if (frames * 6 > cap)
            return 1;
        for (int32_t i = 0; i < frames; ++i)
            for (int c = 0; c < 6; ++c)
                out[i * 6 + c] = c < 2 ? in[i * 2 + c] : 0.0f;
        *outCount = frames * 6;
        log_.firstInputSample.push_back(inSamples ? in[0] : -1.0f);
        log_.ancillary.emplace_back(anc, anc + ancCount);
        log_.outputTypes.push_back(type);
        // The frame counts as upmixed only when the upmix was both requested and configured;
        // otherwise it is reported as passed through.
        last_ = (type == kTypeStereoUpmix && configured_ == kTypeStereoUpmix) ? kTypeStereoUpmix
                                                                              : kTypePassThrough;
        return 0;
    }

  private:
    SpatialLog& log_;
    int type_, configured_ = kTypeNotConfigured, last_ = 0;
};

// Supplies the scripted parts to the handle. Tests fill in the public fields before opening,
// because the core and the stream information take copies when they are made; only the log is
// shared.
class ScriptParts : public DecoderPartsFactory {
  public:
    Script script;
    Mp3StreamInfoBlock block{128000, 2, 44100, 1000, 0, 0, 1};
    bool infoOk = true;
    int spatialType = kTypePassThrough;
    SpatialLog log;

    std::unique_ptr<CorePart> MakeCore() override { return std::make_unique<ScriptCore>(script); }
    std::unique_ptr<StreamInfoPart> MakeStreamInfo() override {
        return std::make_unique<FixedInfo>(block, infoOk);
    }
    std::unique_ptr<SpatialPart> MakeSpatial(int) override {
        return std::make_unique<PassSpatial>(log, spatialType);
    }
};

// The results hold one entry for every call, including the last, while outputs skips calls without
// samples. The two can differ in length.
struct Decoded {
    std::vector<std::vector<float>> outputs; // one per call with samples
    std::vector<int> results;
    size_t totalFrames = 0;
    int channels = 0;
};

// Opens, primes and decodes to the end, the way the reader does.
Decoded DecodeAll(ScriptParts& parts, int mode, int32_t request = 1, bool trim = true) {
    // The order counts: Init must have run before the output channel count is read and before
    // trimming is switched on, and both must be done before the first decode call.
    Decoded d;
    smd::Handle* h = nullptr;
    EXPECT_EQ(smd::OpenWithParts(&h, mode, parts), smd::kOk);
    const uint8_t priming[100] = {};
    EXPECT_EQ(smd::Init(h, priming, sizeof priming, 0, 1, 1), smd::kOk);
    StreamDescription desc;
    smd::GetStreamInfo(&desc, h);
    d.channels = static_cast<int>(desc.word[StreamDescription::kOutputChannels]);
    if (trim) {
        EXPECT_EQ(smd::EnableLengthTrim(h, 1), smd::kOk);
    }
    std::vector<float> pcm(6 * 36864);
    std::vector<uint8_t> anc(4096);
    const uint8_t input[64] = {};
    // The limit stops a decoder that never reports its end from hanging the test.
    for (int call = 0; call < 100; ++call) {
        int32_t taken = 0, count = 0, ancCount = 0;
        // Only the first call brings input. The later ones pass null and 0, and the core keeps
        // going on what it was fed.
        const int r = smd::DecodeFrame(h, call == 0 ? input : nullptr, call == 0 ? 64 : 0, &taken,
                                       pcm.data(), static_cast<int32_t>(pcm.size()), &count,
                                       &request, 0, 0, anc.data(), 4096, &ancCount);
        d.results.push_back(r);
        if (r == smd::kEndOfStream || r == smd::kInvalid)
            break;
        // From here on the core answers an exhausted script with end of stream instead of a
        // request for data.
        if (call == 0)
            smd::SetEndOfInput(h);
        if (count > 0)
            d.outputs.emplace_back(pcm.begin(), pcm.begin() + count);
        // The count covers all channels: 2304 floats in stereo are 1152 sample frames.
        d.totalFrames += static_cast<size_t>(count / d.channels);
    }
    EXPECT_EQ(smd::Close(&h), smd::kOk);
    EXPECT_EQ(h, nullptr);
    return d;
}

// Each frame's ancillary bytes begin with its index, so a test can see which frame they came from:
// {2, 0xA0} belongs to frame 2.
std::vector<ScriptFrame> Frames(int n, int channels = 2) {
    std::vector<ScriptFrame> frames(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        frames[i].channels = channels;
        frames[i].ancillary = {static_cast<uint8_t>(i), 0xA0};
    }
    return frames;
}

TEST(SurroundMp3DecoderLogic, PlainPathDeliversEveryFrameThenEnds) {
    ScriptParts parts;
    parts.script.frames = Frames(3);
    const Decoded d = DecodeAll(parts, smd::kModePlain);
    ASSERT_EQ(d.outputs.size(), 3u);
    EXPECT_EQ(d.totalFrames, 3u * 1152);
    // Frame 2 starts at sample frame 2 * 1152 = 2304, so nothing before it was lost or repeated.
    EXPECT_EQ(d.outputs[2][0], 2304.0f);
    EXPECT_EQ(d.results.back(), smd::kEndOfStream);
}

TEST(SurroundMp3DecoderLogic, SurroundPathDeliversEachFrameWithTheNextFramesAncillary) {
    ScriptParts parts;
    parts.script.frames = Frames(3);
    const Decoded d = DecodeAll(parts, smd::kModeSurround);
    EXPECT_EQ(d.channels, 6);
    ASSERT_EQ(d.outputs.size(), 3u);
    ASSERT_EQ(parts.log.firstInputSample.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(parts.log.firstInputSample[k], 1152.0f * k);
    // Frame k's side information comes with frame k+1; the last frame gets
    // what was left in the reservoir.
    EXPECT_EQ(parts.log.ancillary[0], (std::vector<uint8_t>{1, 0xA0}));
    EXPECT_EQ(parts.log.ancillary[1], (std::vector<uint8_t>{2, 0xA0}));
    EXPECT_EQ(parts.log.ancillary[2], (std::vector<uint8_t>{0xEE}));
    // The surround prescan stopped at the first frame with ancillary bytes.
    EXPECT_EQ(parts.log.prescanAncillary, 2);
    EXPECT_EQ(d.results.back(), smd::kEndOfStream);
}

TEST(SurroundMp3DecoderLogic, VbrHeaderFrameIsNotDelivered) {
    for (int mode : {smd::kModePlain, smd::kModeSurround}) {
        ScriptParts parts;
        // The header has to appear twice: announced by the stream information here and played by
        // the scripted frame below. The core numbers its samples too, so the first one delivered
        // is 1152.
        parts.block.vbrHeader = 1;
        parts.script.frames = Frames(3);
        parts.script.frames[0].vbrHeader = true;
        const Decoded d = DecodeAll(parts, mode);
        ASSERT_EQ(d.outputs.size(), 2u) << mode;
        EXPECT_EQ(d.outputs[0][0], 1152.0f) << mode;
    }
}

TEST(SurroundMp3DecoderLogic, OriginalLengthTrimsDelayAndTail) {
    struct Case {
        int mode;
        int spatialType;      // what the spatial decoder configures to
        uint32_t firstSample; // first delivered sample frame
    };
    // A configured spatial decoder delivers through its 576-sample delay line
    // even when the first frame is not upmixed: the trim drops that latency too.
    const Case cases[] = {
        {smd::kModePlain, 2, 1200}, {smd::kModeSurround, 2, 1200}, {smd::kModeSurround, 8, 1776}};
    // The script holds 6 * 1152 = 6912 sample frames, enough for the largest need of 1200 + 576 +
    // 3000 = 4776. The total is therefore exactly 3000 in every case, and only the starting point
    // moves, from 1200 to 1200 + 576 = 1776.
    for (const auto& c : cases) {
        ScriptParts parts;
        parts.spatialType = c.spatialType;
        parts.script.frames = Frames(6);
        parts.script.recordDelay = 1200;
        parts.script.recordLength = 3000;
        const Decoded d = DecodeAll(parts, c.mode);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " type " << c.spatialType);
        EXPECT_EQ(d.totalFrames, 3000u);
        ASSERT_FALSE(d.outputs.empty());
        EXPECT_EQ(d.outputs[0][0], static_cast<float>(c.firstSample));
    }
}

// A restart inside the stream (the scripted core starts again at its first
// frame) neither drops the delay again nor looks for the record again: the
// trim goes on from the delivered count and still stops at the length.
TEST(SurroundMp3DecoderLogic, RestartContinuesTheTrimAndClearsTheCounters) {
    for (bool decodedFirst : {false, true}) {
        SCOPED_TRACE(decodedFirst ? "after a frame" : "right after Init");
        ScriptParts parts;
        parts.script.frames = Frames(6);
        // A frame with missing main data is still a decoded frame: the call returns
        // kMissingMainData, and the frame adds to both the frames and the concealed counter.
        parts.script.frames[1].status = corestatus::kMainDataMissing;
        parts.script.recordDelay = 1200;
        parts.script.recordLength = 3000;
        smd::Handle* h = nullptr;
        ASSERT_EQ(smd::OpenWithParts(&h, smd::kModePlain, parts), smd::kOk);
        // This refusal leaves the handle usable, as the successful Init below shows.
        EXPECT_EQ(smd::Restart(h, 0), smd::kPartFailed) << "before Init";
        const uint8_t priming[100] = {};
        ASSERT_EQ(smd::Init(h, priming, sizeof priming, 0, 1, 1), smd::kOk);
        uint32_t delay = 0, length = 0;
        EXPECT_EQ(smd::GetOriginalLength(h, &delay, &length), smd::kOk);
        EXPECT_EQ(delay, 1200u);
        EXPECT_EQ(length, 3000u);
        ASSERT_EQ(smd::EnableLengthTrim(h, 1), smd::kOk);
        std::vector<float> pcm(2 * 36864);
        std::vector<uint8_t> anc(4096);
        const uint8_t input[64] = {};
        int32_t request = 0, taken = 0, count = 0, ancCount = 0;
        // Every call passes input, because a restart resets the core and it then needs feeding
        // again. Clearing the count first makes sure that a 0 afterwards is not left over from an
        // earlier call.
        const auto decode = [&] {
            count = 0;
            return smd::DecodeFrame(h, input, sizeof input, &taken, pcm.data(),
                                    static_cast<int32_t>(pcm.size()), &count, &request, 0, 0,
                                    anc.data(), 4096, &ancCount);
        };
        smd::DecodeCounters counters;
        if (decodedFirst) {
            EXPECT_EQ(decode(), smd::kOk);
            EXPECT_EQ(decode(), smd::kMissingMainData);
            smd::GetDecodeCounters(h, &counters);
            EXPECT_EQ(counters.frames, 2u);
            EXPECT_EQ(counters.concealed, 1u);
        }
        // The argument is the number of sample frames taken as delivered. With 2000 of 3000 done,
        // 1000 remain, so the next frame of 1152 is cut to 1000, or 2000 floats in stereo. Its
        // first sample is 0, which shows that the delay of 1200 was not skipped again.
        ASSERT_EQ(smd::Restart(h, 2000), smd::kOk);
        smd::GetDecodeCounters(h, &counters);
        EXPECT_EQ(counters.frames, 0u);
        EXPECT_EQ(decode(), smd::kOk);
        ASSERT_EQ(count, 2 * 1000) << "the rest of the length, nothing dropped";
        EXPECT_EQ(pcm[0], 0.0f);
        // This is scripted frame 1 once more. Trimming removes all its samples, but its status
        // still reaches the caller.
        EXPECT_EQ(decode(), smd::kMissingMainData);
        EXPECT_EQ(count, 0) << "the length has been reached";
        smd::Close(&h);
    }
    ScriptParts parts;
    parts.script.frames = Frames(2);
    smd::Handle* h = nullptr;
    ASSERT_EQ(smd::OpenWithParts(&h, smd::kModeSurround, parts), smd::kOk);
    const uint8_t priming[100] = {};
    ASSERT_EQ(smd::Init(h, priming, sizeof priming, 0, 1, 1), smd::kOk);
    EXPECT_EQ(smd::Restart(h, 0), smd::kPartFailed) << "the upmix cannot restart";
    smd::Close(&h);
    EXPECT_EQ(smd::Restart(nullptr, 0), smd::kInvalid);
}

// The placeholder length, and a length of 0 without a delay, are not known:
// no trimming. A length of 0 after a delay is an empty original.
TEST(SurroundMp3DecoderLogic, UnknownLengthsDoNotTrim) {
    // An unknown length also keeps the delay from being dropped: 500 with the placeholder still
    // gives 3 * 1152 = 3456 sample frames.
    const struct {
        uint32_t delay, length, frames;
    } cases[] = {{0, 0, 3 * 1152}, {500, 0xFFFFFFFFu, 3 * 1152}, {500, 0, 0}};
    for (const auto& c : cases) {
        for (int mode : {smd::kModePlain, smd::kModeSurround}) {
            ScriptParts parts;
            parts.script.frames = Frames(3);
            parts.script.recordDelay = c.delay;
            parts.script.recordLength = c.length;
            const Decoded d = DecodeAll(parts, mode);
            EXPECT_EQ(d.totalFrames, c.frames) << c.delay << " " << c.length << " mode " << mode;
        }
    }
}

TEST(SurroundMp3DecoderLogic, DescriptionWords) {
    ScriptParts parts;
    parts.script.frames = Frames(25);
    // Alternating rates make the averaging window visible. Frames 1 to 20 hold ten of each, a mean
    // of 144000, while including frame 0 would give 143238.
    for (int i = 0; i < 25; ++i)
        parts.script.frames[i].bitrate = i % 2 ? 160000 : 128000;
    // Makes the record usable for the description. Trimming is not switched on in this test, so
    // decoding goes on past 1000 sample frames.
    parts.script.recordLength = 1000;
    smd::Handle* h = nullptr;
    ASSERT_EQ(smd::OpenWithParts(&h, smd::kModePlain, parts), smd::kOk);
    StreamDescription desc;
    smd::GetStreamInfo(&desc, h);
    EXPECT_EQ(desc.word[0], 0u) << "all words 0 before Init";
    const uint8_t priming[10] = {};
    ASSERT_EQ(smd::Init(h, priming, 10, 0, 1, 1), smd::kOk);
    smd::GetStreamInfo(&desc, h);
    // After Init the words are the stream information's (bitrate, channels,
    // rate, duration, flags), the output channels are the coded ones on the
    // plain path, nothing is upmixed, and the scripted record is usable.
    using W = StreamDescription;
    const Mp3StreamInfoBlock& info = parts.block;
    EXPECT_EQ(desc.word[W::kBitrate], info.bitrate);
    EXPECT_EQ(desc.word[W::kChannels], info.channels);
    EXPECT_EQ(desc.word[W::kOutputChannels], info.channels);
    EXPECT_EQ(desc.word[W::kSampleRate], info.sampleRate);
    EXPECT_EQ(desc.word[W::kDurationMs], info.durationMs);
    EXPECT_EQ(desc.word[W::kVbr], info.vbr);
    EXPECT_EQ(desc.word[W::kVbrHeader], info.vbrHeader);
    EXPECT_EQ(desc.word[W::kSeekable], info.seekable);
    EXPECT_EQ(desc.word[W::kSurroundFlags], 0u);
    EXPECT_EQ(desc.word[W::kSurroundActive], 0u);
    EXPECT_EQ(desc.word[W::kOriginalLength], 1u);
    std::vector<float> pcm(2304);
    std::vector<uint8_t> anc(16);
    int32_t request = 1;
    // Stopping after 21 of 25 frames means the core never runs dry, so each call can be expected
    // to return kOk. The PCM buffer holds exactly one stereo frame.
    for (int i = 0; i < 21; ++i) {
        int32_t taken, count, ancCount = 0;
        ASSERT_EQ(smd::DecodeFrame(h, priming, i == 0 ? 10 : 0, &taken, pcm.data(), 2304, &count,
                                   &request, 0, 0, anc.data(), 16, &ancCount),
                  smd::kOk);
        // The request word works in both directions: the first call passes 1 and gets 0 back on
        // the plain path, and later calls pass that 0 in again.
        EXPECT_EQ(request, 0);
    }
    smd::GetStreamInfo(&desc, h);
    // Frames 0 to 20 were decoded: the mean of the last 20 frames' bitrates.
    uint64_t sum = 0;
    for (int i = 1; i <= 20; ++i)
        sum += parts.script.frames[i].bitrate;
    EXPECT_EQ(desc.word[W::kBitrate], sum / 20) << "mean of the last 20 frame bitrates";
    smd::Close(&h);
}

TEST(SurroundMp3DecoderLogic, RequestForUpmixIsClearedAtOtherRates) {
    ScriptParts parts;
    // At this rate the request of 1 given to DecodeAll must not reach the spatial part, which is
    // to see type 2 on every call.
    parts.block.sampleRate = 32000;
    parts.script.frames = Frames(2);
    const Decoded d = DecodeAll(parts, smd::kModeSurround, 1);
    ASSERT_FALSE(parts.log.outputTypes.empty());
    for (int type : parts.log.outputTypes)
        EXPECT_EQ(type, 2);
}

TEST(SurroundMp3DecoderLogic, EndOfStreamLeavesTheOutWordsAlone) {
    ScriptParts parts;
    parts.script.frames = Frames(1);
    smd::Handle* h = nullptr;
    ASSERT_EQ(smd::OpenWithParts(&h, smd::kModePlain, parts), smd::kOk);
    const uint8_t priming[10] = {};
    ASSERT_EQ(smd::Init(h, priming, 10, 0, 0, 0), smd::kOk);
    // The end may be signalled before the first decode call. The scripted frame still comes out,
    // and each call after it repeats kEndOfStream.
    ASSERT_EQ(smd::SetEndOfInput(h), smd::kOk);
    std::vector<float> pcm(2304);
    uint8_t anc[8];
    int results[3];
    int32_t taken = -7, count = -7, ancCount = -7, request = 0;
    for (int& r : results) {
        // Set again before every call, so that a write to the counts by an end-of-stream call
        // would show.
        taken = count = ancCount = -7;
        r = smd::DecodeFrame(h, priming, 10, &taken, pcm.data(), 2304, &count, &request, 0, 0, anc,
                             8, &ancCount);
    }
    EXPECT_EQ(results[0], smd::kOk);
    EXPECT_EQ(results[1], smd::kEndOfStream);
    EXPECT_EQ(results[2], smd::kEndOfStream);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(ancCount, -7);
    smd::Close(&h);
}

TEST(SurroundMp3DecoderLogic, FailuresInvalidateTheHandle) {
    ScriptParts parts;
    parts.script.frames = Frames(1);
    // One byte over the limit makes Init fail, and the handle stays invalid: even an Init with an
    // acceptable size is then refused. Close still works and is needed to release it.
    std::vector<uint8_t> big(smd::kMaxPrimingBytes + 1);
    smd::Handle* h = nullptr;
    ASSERT_EQ(smd::OpenWithParts(&h, smd::kModePlain, parts), smd::kOk);
    EXPECT_EQ(smd::Init(h, big.data(), static_cast<uint32_t>(big.size()), 0, 1, 1),
              smd::kPartFailed);
    EXPECT_EQ(smd::Init(h, big.data(), 10, 0, 1, 1), smd::kInvalid);
    EXPECT_EQ(smd::EnableLengthTrim(h, 1), smd::kInvalid);
    EXPECT_EQ(smd::Close(&h), smd::kOk);

    parts.infoOk = false;
    ASSERT_EQ(smd::OpenWithParts(&h, smd::kModeSurround, parts), smd::kOk);
    // Exactly the maximum size is accepted. The failure now comes from the stream information
    // part, hence the different result.
    EXPECT_EQ(smd::Init(h, big.data(), smd::kMaxPrimingBytes, 0, 1, 1), smd::kStreamInfoFailed);
    EXPECT_EQ(smd::SetEndOfInput(h), smd::kInvalid);
    EXPECT_EQ(smd::Close(&h), smd::kOk);

    parts.infoOk = true;
    // Opening accepts an unknown mode; only Init turns it down.
    ASSERT_EQ(smd::OpenWithParts(&h, 7, parts), smd::kOk);
    EXPECT_EQ(smd::Init(h, big.data(), 10, 0, 1, 1), smd::kPartFailed) << "bad mode";
    EXPECT_EQ(smd::Close(&h), smd::kOk);

    EXPECT_EQ(smd::Close(nullptr), smd::kOk);
    EXPECT_EQ(smd::DecodeFrame(nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, 0, 0,
                               nullptr, 0, nullptr),
              smd::kInvalid);
}

TEST(SurroundMp3DecoderLogic, LibraryInfo) {
    char block[40];
    // Both texts share one block supplied by the caller, the second in a fixed place at byte 20.
    // Each is null-terminated, so they can be read as separate strings.
    smd::LibraryInfo(block);
    EXPECT_STREQ(block, "2009-04-09");
    EXPECT_STREQ(block + 20, "04.03.01");
}

} // namespace
} // namespace mp3sdec
