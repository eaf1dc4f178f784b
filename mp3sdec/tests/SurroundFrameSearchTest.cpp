/*
 * Checks how the search cuts one surround frame out of a run of ancillary bytes. TestSurroundFrame
 * builds the frames, Cat joins them with filler, and the fixture's decoder searches the run. The
 * result is 0 when a valid frame was removed and 3 when there was none.
 */
#include "SpatialDecoderFixture.h"

using namespace mp3sdec;
using namespace mp3sdec::testing;
using pylo::test::TestSurroundFrame;

namespace {

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

using SurroundFrameSearch = SpatialDecoderFixture;

TEST(TestSideWriter, Crc12CheckValues) {
    // Empty input gives 0xFFF, the same 12 bits that end the valid empty frame used further down.
    EXPECT_EQ(pylo::test::TestCrc12({}), 0xFFF);
    EXPECT_EQ(pylo::test::TestCrc12({'a', 'b', 'c'}), 0xB52);
}

TEST_F(SurroundFrameSearch, RemovesTheFirstValidFrameAndHandsBackTheRest) {
    const std::vector<uint8_t> before = {0xB4, 0x00, 0xCF, 0x3F, 0x12};
    const std::vector<uint8_t> payload = {0x60, 0x30, 0xAB};
    const std::vector<uint8_t> second = TestSurroundFrame({0x80});
    const std::vector<uint8_t> after = {0x01, 0x02};
    struct Case {
        const char* name;
        std::vector<uint8_t> run;
        std::vector<uint8_t> rest;
    };
    const std::vector<uint8_t> frame = TestSurroundFrame(payload);
    // Three ways to spoil a frame: a changed CRC, a length of 40 that runs past the 14 bytes of
    // two joined frames, and a length of 2, less than the 4 bytes of an empty frame.
    const std::vector<uint8_t> badCrc = TestSurroundFrame(payload, -1, 0x001);
    const std::vector<uint8_t> tooLong = TestSurroundFrame(payload, 40);
    const std::vector<uint8_t> shortHead = TestSurroundFrame({}, 2, 0);
    // A rejected candidate is not removed. The search goes on behind it, so its bytes belong to
    // the expected rest.
    const Case cases[] = {
        {"plain", Cat({before, frame, after}), Cat({before, after})},
        {"two frames: the second stays", Cat({frame, second}), second},
        {"bad CRC skipped", Cat({badCrc, frame}), badCrc},
        {"length past the end skipped", Cat({tooLong, frame}), tooLong},
        {"length below the head skipped", Cat({shortHead, frame}), shortHead},
        {"empty payload", Cat({before, TestSurroundFrame({}), after}), Cat({before, after})},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out(c.run.size(), 0xEE);
        size_t count = 0;
        EXPECT_EQ(
            decoder->FindSurroundFrame(c.run.data(), c.run.size(), out.data(), out.size(), &count),
            0)
            << c.name;
        out.resize(count);
        EXPECT_EQ(out, c.rest) << c.name;
    }
}

TEST_F(SurroundFrameSearch, NoFrameCopiesEverythingAndShortRunsAreLeftAlone) {
    const std::vector<uint8_t> run = Cat({{0x00}, TestSurroundFrame({0x11}, -1, 0x800), {0x05}});
    std::vector<uint8_t> out(run.size());
    size_t count = 0;
    EXPECT_EQ(decoder->FindSurroundFrame(run.data(), run.size(), out.data(), out.size(), &count),
              3);
    EXPECT_EQ(out, run);
    EXPECT_EQ(count, run.size());

    const std::vector<uint8_t> four = {0xCF, 0x30, 0x4F, 0xFF}; // a valid empty frame, 4 bytes
    // Four bytes are too few for a search even though they form a valid frame. The count is not
    // written in that case, so the 99 must survive.
    count = 99;
    EXPECT_EQ(decoder->FindSurroundFrame(four.data(), 4, out.data(), out.size(), &count), 3);
    EXPECT_EQ(count, 99u);
}

TEST_F(SurroundFrameSearch, OutputIsClippedToItsCapacity) {
    const std::vector<uint8_t> before(10, 0x41), after(10, 0x42);
    // The run has 10 + 6 + 10 = 26 bytes, and 20 remain without the frame. Capacity 15 therefore
    // yields ten 0x41 and five 0x42.
    const std::vector<uint8_t> run = Cat({before, TestSurroundFrame({0x80, 0x00}), after});
    std::vector<uint8_t> out(32, 0xEE);
    for (size_t capacity : {size_t{0}, size_t{4}, size_t{10}, size_t{15}, size_t{20}}) {
        std::fill(out.begin(), out.end(), 0xEE);
        size_t count = 0;
        EXPECT_EQ(decoder->FindSurroundFrame(run.data(), run.size(), out.data(), capacity, &count),
                  0);
        EXPECT_EQ(count, capacity);
        // Checking the whole buffer also shows that nothing is written past the capacity.
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], i < capacity ? (i < 10 ? 0x41 : 0x42) : 0xEE) << capacity << " " << i;
    }
    // Not found: clipped too.
    const std::vector<uint8_t> plain(40, 0x33);
    std::fill(out.begin(), out.end(), 0xEE);
    size_t count = 0;
    EXPECT_EQ(decoder->FindSurroundFrame(plain.data(), plain.size(), out.data(), 7, &count), 3);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(out[7], 0xEE);
}
