#include "AncillaryDataReader.h"
#include "OriginalLengthStream.h"

#include <pylo/bits/Crc.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using pylo::mp3core::AncillaryDataReader;

namespace {

// A reservoir whose bytes [0, run) are the previous frame's ancillary run.
std::vector<uint8_t> Reservoir(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> r(bytes);
    r.resize(bytes.size() + 64, 0);
    return r;
}

std::vector<uint8_t> Extract(AncillaryDataReader& a, const std::vector<uint8_t>& run,
                             size_t leadingBits = 0) {
    std::vector<uint8_t> reservoir = Reservoir(run);
    std::vector<uint8_t> out(512, 0xEE);
    const size_t n = a.ExtractFrameBytes(out.data(), out.size(), reservoir.data(), run.size() * 8,
                                         run.size() * 8 - leadingBits);
    if (n > 0 && n < out.size()) {
        EXPECT_EQ(out[n], 0) << "terminator";
    }
    return std::vector<uint8_t>(out.begin(), out.begin() + n);
}

} // namespace

TEST(AncillaryDataReader, RawBytesAndPartialLeadingByte) {
    AncillaryDataReader a;
    EXPECT_EQ(Extract(a, {1, 2, 3, 4, 5}), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    // 3 bits short of five bytes: the partial leading byte is dropped.
    EXPECT_EQ(Extract(a, {9, 8, 7, 6, 5}, 3), (std::vector<uint8_t>{8, 7, 6, 5}));
    EXPECT_TRUE(Extract(a, {}).empty());
}

TEST(AncillaryDataReader, ChecksummedPacketsAreUnwrapped) {
    struct Case {
        std::vector<uint8_t> run;
        std::vector<uint8_t> expected;
    };
    // A5, length 6 (tag, length, 3 payload bytes, sum), then bytes after the packet.
    const uint8_t sum = static_cast<uint8_t>(0xA5 + 6 + 10 + 20 + 30);
    const Case cases[] = {
        {{0xA5, 6, 10, 20, 30, sum, 99, 98}, {10, 20, 30}},
        {{0xA5, 6, 10, 20, 30, static_cast<uint8_t>(sum + 1), 99},
         {0xA5, 6, 10, 20, 30, static_cast<uint8_t>(sum + 1)}},
        {{0xA5, 1, 7, 7}, {0xA5}},
        {{0xA5, 0, 7, 7}, {}},
        {{0xA5, 40, 1, 2, 3}, {0xA5, 40, 1, 2, 3}}, // longer than the frame: handed on unchanged
    };
    for (const Case& c : cases) {
        AncillaryDataReader a;
        EXPECT_EQ(Extract(a, c.run), c.expected);
        // After a packet the next frame is tested again.
        EXPECT_EQ(Extract(a, {0xA5, 4, 1, static_cast<uint8_t>(0xA5 + 4 + 1)}),
                  (std::vector<uint8_t>{1}));
    }
    AncillaryDataReader raw;
    EXPECT_EQ(Extract(raw, {1, 2, 3, 4}).size(), 4u);
    // Once delivered raw, a later A5 run stays raw.
    EXPECT_EQ(Extract(raw, {0xA5, 4, 1, 0xAA}).size(), 4u);
}

TEST(AncillaryDataReader, FirstRunWithVbrHeaderIsWithheld) {
    AncillaryDataReader a;
    EXPECT_TRUE(Extract(a, {0, 0, 'X', 'i', 'n', 'g', 0, 1}).empty());
    EXPECT_EQ(Extract(a, {'X', 'i', 'n', 'g'}).size(), 4u); // only the first run is tested
}

TEST(AncillaryDataReader, FindsTheOriginalLengthRecordAndHidesIt) {
    AncillaryDataReader a;
    std::vector<uint8_t> frame = {0x11, 0x22, 0xB4, 0x00, 0x00}; // a false marker first
    const std::vector<uint8_t> record = pylo::test::TestOriginalLengthRecord(1105, 441000);
    frame.insert(frame.end(), record.begin(), record.end());
    frame.push_back(0x33);
    std::vector<uint8_t> reservoir = Reservoir(frame);
    uint32_t delay = 7, length = 7;
    // Main data used the first 9 bits: the scan starts at byte 2.
    a.ScanOriginalLength(true, reservoir.data(), 0, 9, frame.size() * 8, &delay, &length);
    EXPECT_EQ(delay, 1105u);
    EXPECT_EQ(length, 441000u);
    EXPECT_EQ(a.RecordType(), 1);
    // The scan ran once: a second request does not touch the out words.
    delay = length = 5;
    a.ScanOriginalLength(true, reservoir.data(), 0, 9, frame.size() * 8, &delay, &length);
    EXPECT_EQ(delay, 5u);
    // The record's ten bytes are removed from the start of the next run, once.
    std::vector<uint8_t> run = record;
    run.push_back(1);
    run.push_back(2);
    EXPECT_EQ(Extract(a, run), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(Extract(a, run).size(), run.size());
}

TEST(AncillaryDataReader, VbrHeaderFrameDefersTheScanAndBadCrcIsIgnored) {
    AncillaryDataReader a;
    std::vector<uint8_t> header = {'I', 'n', 'f', 'o', 'X', 'i', 'n', 'g', 0, 0};
    std::vector<uint8_t> reservoir = Reservoir(header);
    uint32_t delay = 1, length = 1;
    a.ScanOriginalLength(true, reservoir.data(), 0, 0, header.size() * 8, &delay, &length);
    EXPECT_EQ(delay, 0u);
    EXPECT_EQ(a.RecordType(), -1);
    std::vector<uint8_t> broken = pylo::test::TestOriginalLengthRecord(576, 1000);
    broken[9] ^= 1;
    reservoir = Reservoir(broken);
    a.ScanOriginalLength(true, reservoir.data(), 0, 0, broken.size() * 8, &delay, &length);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(a.RecordType(), -1);
    // That frame ended the scan: a good record in a later frame is not looked for.
    std::vector<uint8_t> good = pylo::test::TestOriginalLengthRecord(576, 1000);
    reservoir = Reservoir(good);
    length = 9;
    a.ScanOriginalLength(true, reservoir.data(), 0, 0, good.size() * 8, &delay, &length);
    EXPECT_EQ(length, 9u);
    // Not requested: nothing written.
    AncillaryDataReader b;
    b.ScanOriginalLength(false, reservoir.data(), 0, 0, good.size() * 8, &delay, &length);
    EXPECT_EQ(b.RecordType(), -1);
}

TEST(AncillaryDataReader, ShortRecordHasNoLength) {
    AncillaryDataReader a;
    std::vector<uint8_t> r = {0xB0, 1, 2, 3, 4, 5, 6};
    pylo::bits::Crc crc = pylo::bits::Crc::Record8();
    crc.UpdateBytes(r.data(), 7);
    r.push_back(static_cast<uint8_t>(crc.Value()));
    r.push_back(0);
    r.push_back(0);
    std::vector<uint8_t> reservoir = Reservoir(r);
    uint32_t delay = 3, length = 3;
    a.ScanOriginalLength(true, reservoir.data(), 0, 0, r.size() * 8, &delay, &length);
    EXPECT_EQ(a.RecordType(), 0);
    EXPECT_EQ(delay, 0u);
    EXPECT_EQ(length, 0u);
    std::vector<uint8_t> run(12, 4);
    EXPECT_EQ(Extract(a, run).size(), 4u); // eight bytes removed
}
