// Ancillary frames handed to the core come out one per MP3 frame, whole and in
// order, behind the record in the first frame; the queue is bounded and what is
// still queued after the final drain is dropped.
#include "EncoderTestSupport.h"
#include "Layer3EncoderCore.h"
#include "Mp3FrameWriter.h"
#include "OriginalLengthRecord.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pylo::mp3senc {
namespace {

constexpr uint32_t kSurroundAncillaryBitrate = 27257; // 89 bytes per frame at 44,100 Hz
constexpr size_t kBudgetBytes = 89;

// Ancillary frame n: lengths from 1 to the whole budget, every byte naming n.
std::vector<uint8_t> Numbered(size_t n) {
    const size_t length = n * 37 % kBudgetBytes + 1;
    std::vector<uint8_t> bytes(length, static_cast<uint8_t>(n % 255 + 1));
    return bytes;
}

CoreConfig Config(uint32_t bitrate) {
    CoreConfig c;
    c.outputRate = 44100;
    c.bitrate = bitrate;
    c.vbr = bitrate == 0;
    c.vbrLevel = 2;
    c.inputChannels = c.outputChannels = 2;
    c.bandwidthHz = 16000;
    c.ancillaryBitrate = kSurroundAncillaryBitrate;
    return c;
}

struct Carried {
    std::vector<uint8_t> bytes;
    size_t added = 0;
    size_t pendingAfterDrain = 1;
    unsigned leadFrames = 0;
};

// One ancillary frame per 1,152 input samples, as the 5.1 path feeds them.
Carried Encode(const CoreConfig& config, const std::vector<float>& pcm) {
    Carried out;
    auto core = CreateLameCore();
    EXPECT_TRUE(core->Open(config));
    core->SetRecordPending();
    auto take = [&] {
        for (auto& f : core->Frames())
            out.bytes.insert(out.bytes.end(), f.begin(), f.end());
        core->Frames().clear();
    };
    for (size_t g = 0; (g + 1) * 576 * 2 <= pcm.size(); ++g) {
        if (g % 2 == 0) {
            const auto frame = Numbered(out.added++);
            EXPECT_TRUE(core->AddPayload(frame.data(), frame.size()));
        }
        std::vector<float> granule(pcm.begin() + g * 1152, pcm.begin() + (g + 1) * 1152);
        for (auto& v : granule)
            v *= 32768.0f;
        EXPECT_TRUE(core->EncodeGranule(granule.data()));
        take();
    }
    EXPECT_TRUE(core->Drain());
    take();
    out.pendingAfterDrain = core->PayloadPending();
    out.leadFrames = (core->Info().delay - 1105) / 1152;
    return out;
}

TEST(AncillaryCarriage, OneWholeFramePerMp3FrameInOrder) {
    const auto pcm = test::MusicLike(44100, 2, 44100, 4);
    for (uint32_t bitrate : {128000u, 320000u, 0u}) {
        SCOPED_TRACE(bitrate);
        const Carried c = Encode(Config(bitrate), pcm);
        const auto runs = test::AncillaryRuns(c.bytes);
        ASSERT_GT(runs.size(), c.leadFrames + 30);
        size_t next = 0;
        for (size_t i = c.leadFrames; i < runs.size() && next < c.added; ++i, ++next) {
            const size_t skip = i == 0 ? kOriginalLengthRecordSize : 0;
            const auto expected = Numbered(next);
            ASSERT_GE(runs[i].size(), skip + expected.size()) << "frame " << i;
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), runs[i].begin() + skip))
                << "frame " << i;
            // Nothing of the next one follows: only stuffing.
            EXPECT_TRUE(std::all_of(runs[i].begin() + skip + expected.size(), runs[i].end(),
                                    [](uint8_t b) { return b == 0; }))
                << "frame " << i;
        }
        // Frames that arrive with the encoder's latency are still queued at the
        // end and dropped.
        EXPECT_GT(next + 4, c.added);
        EXPECT_EQ(c.pendingAfterDrain, 0u);
    }
}

TEST(AncillaryCarriage, QueueIsBoundedAndFramesFitTheBudget) {
    auto core = CreateLameCore();
    ASSERT_TRUE(core->Open(Config(128000)));
    const std::vector<uint8_t> whole(kBudgetBytes, 1), over(kBudgetBytes + 1, 1);
    EXPECT_FALSE(core->AddPayload(over.data(), over.size()));
    EXPECT_FALSE(core->AddPayload(whole.data(), 0));
    for (size_t i = 0; i < kMaxPendingPayloadFrames; ++i)
        ASSERT_TRUE(core->AddPayload(whole.data(), whole.size())) << i;
    EXPECT_FALSE(core->AddPayload(whole.data(), whole.size()));
    EXPECT_EQ(core->PayloadPending(), kMaxPendingPayloadFrames);

    // Without an ancillary rate there is no room for any.
    auto plain = CreateLameCore();
    CoreConfig c = Config(128000);
    c.ancillaryBitrate = 0;
    ASSERT_TRUE(plain->Open(c));
    EXPECT_FALSE(plain->AddPayload(whole.data(), 1));
}

} // namespace
} // namespace pylo::mp3senc
