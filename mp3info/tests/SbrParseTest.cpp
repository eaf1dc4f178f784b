#include "sbr/SbrDecoder.h"
#include "sbr/SbrPayload.h"

#include "SbrPayloadWriter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mp3info;
using pylo::test::SbrAncillary;
using pylo::test::SbrCrcMode;
using pylo::test::SbrHeaderFields;
using pylo::test::TestBitWriter;

namespace {

struct DecoderDeleter {
    void operator()(SbrDecoder* d) const { SbrDecoder::Destroy(d); }
};
using DecoderPtr = std::unique_ptr<SbrDecoder, DecoderDeleter>;

DecoderPtr NewDecoder(int32_t rate = 22050) {
    SbrConfig config;
    SbrConfigDefaults(config, 2);
    return DecoderPtr(SbrDecoder::Create(rate, 576, config));
}

size_t Extract(const std::vector<uint8_t>& ancillary, bool single,
               uint8_t (&payload)[kSbrPayloadCapacity]) {
    pylo::bits::BitReader r(ancillary.data(), ancillary.size());
    return ExtractSbrPayload(r, 0, ancillary.size() * 8, single, payload);
}

SbrElementList ListFrom(const std::vector<uint8_t>& ancillary, bool single) {
    uint8_t payload[kSbrPayloadCapacity];
    const size_t n = Extract(ancillary, single, payload);
    SbrElementList list;
    if (n == 0)
        return list;
    list.count = 1;
    list.channelMode = single ? 0 : 2;
    list.elementId = (payload[0] & 0x20) ? 13 : 12;
    list.payloadBytes = static_cast<int32_t>(n);
    std::copy(payload, payload + n, list.payload);
    return list;
}

// Single-channel data for a fixed grid of one high-resolution envelope at
// 3.0 dB steps, for `highBands` and `noiseBands` bands: every delta codes 0.
void WriteSingleChannel(TestBitWriter& w, unsigned highBands, unsigned noiseBands,
                        unsigned gridT = 0) {
    w.Put(1, 1); // rate mode
    w.Put(0, 1); // stereo output
    w.Put(0, 2); // fixed-fixed
    w.Put(gridT, 2);
    w.Put(1, 1); // high resolution
    w.Put(0, 1); // envelope in frequency direction
    w.Put(0, 1); // noise in frequency direction
    w.Put(0, 2); // inverse filtering
    w.Put(0, 2); // 2-bit field
    w.Put(20, 6);
    for (unsigned b = 1; b < highBands; ++b)
        w.Put(0, 1);
    w.Put(10, 5);
    for (unsigned b = 1; b < noiseBands; ++b)
        w.Put(0, 1);
    w.Put(0, 1); // no slot groups
    w.Put(0, 1); // no extended data
}

// Header start 6 at 44.1 kHz output: master 18 19 20 21 23, four high bands,
// one noise band.
std::vector<uint8_t> HeaderFrame(SbrHeaderFields h = {}, SbrCrcMode crc = SbrCrcMode::Right,
                                 int extraBytes = 0, unsigned gridT = 0) {
    TestBitWriter body;
    pylo::test::WriteSbrHeader(body, h, false);
    WriteSingleChannel(body, 4, 1, gridT);
    for (int i = 0; i < extraBytes; ++i)
        body.Put(0, 8);
    return SbrAncillary(15, body, crc);
}

} // namespace

TEST(SbrPayload, TagsLengthsAndFlag) {
    TestBitWriter body;
    body.Put(0x12345, 20);
    struct Case {
        uint32_t tag;
        bool single;
        bool found;
    };
    const Case cases[] = {{15, true, true},  {13, true, true},   {14, false, true},
                          {12, false, true}, {13, false, false}, {15, false, false},
                          {12, true, false}, {14, true, false},  {11, true, false}};
    for (const Case& c : cases) {
        uint8_t payload[kSbrPayloadCapacity];
        const auto anc = SbrAncillary(c.tag, body, SbrCrcMode::Right);
        EXPECT_EQ(Extract(anc, c.single, payload) != 0, c.found) << c.tag << " " << c.single;
    }
    uint8_t payload[kSbrPayloadCapacity];
    EXPECT_EQ(Extract(SbrAncillary(15, body, SbrCrcMode::NoFlag), true, payload), 0u);

    // A length byte of 255 followed by 10: 265 bytes after the first.
    TestBitWriter big;
    for (int i = 0; i < 264; ++i)
        big.Put(0xA5, 8);
    auto anc = SbrAncillary(15, big, SbrCrcMode::Right);
    ASSERT_EQ(anc[0], 0xFF) << "tag 15, length 255";
    ASSERT_EQ(anc[2] >> 4, 10) << "extension 10";
    EXPECT_EQ(Extract(anc, true, payload), 266u);
    anc.resize(anc.size() - 1);
    EXPECT_EQ(Extract(anc, true, payload), 0u) << "length beyond the ancillary bytes";
}

TEST(SbrPayload, AlignsToMainDataBytesAndKeepsReader) {
    TestBitWriter w;
    w.Put(0, 3); // three stray bits before the byte boundary
    TestBitWriter body;
    body.Put(7, 12);
    for (uint8_t b : SbrAncillary(15, body, SbrCrcMode::Right))
        w.Put(b, 8);
    pylo::bits::BitReader r(w.Bytes().data(), w.Bytes().size());
    r.Skip(3);
    uint8_t payload[kSbrPayloadCapacity];
    EXPECT_EQ(ExtractSbrPayload(r, 3, w.BitCount() - 3, true, payload), 0u)
        << "reading must restart at a byte boundary of the main data";
    r.Seek(0);
    EXPECT_NE(ExtractSbrPayload(r, 5, w.BitCount(), true, payload), 0u);
    EXPECT_EQ(r.Position(), 0u);
}

TEST(SbrParse, FirstFrameOutcomes) {
    SbrHeaderFields initial;
    initial.start = 5; // all six table fields at their initial values
    SbrHeaderFields version1;
    version1.version = 1;
    SbrHeaderFields tooWide; // k0 12, k2 64 at 44.1 kHz
    tooWide.start = 0;
    tooWide.stop = 13;
    TestBitWriter noHeader;
    WriteSingleChannel(noHeader, 4, 1);

    struct Case {
        const char* name;
        std::vector<uint8_t> ancillary;
        int result;
    };
    const Case cases[] = {
        {"header", HeaderFrame(), kSbrOk},
        {"no header", SbrAncillary(13, noHeader, SbrCrcMode::Right), kSbrOk},
        {"wrong CRC", HeaderFrame({}, SbrCrcMode::Wrong), kSbrNoValidHeader},
        {"wrong CRC, no header", SbrAncillary(13, noHeader, SbrCrcMode::Wrong), kSbrNoValidHeader},
        {"version 1", HeaderFrame(version1), kSbrNoValidHeader},
        {"initial fields", HeaderFrame(initial), kSbrNoValidHeader},
        {"tables fail", HeaderFrame(tooWide), kSbrNoValidHeader},
        {"trailing bytes", HeaderFrame({}, SbrCrcMode::Right, 2), kSbrOk},
        {"eight envelopes", HeaderFrame({}, SbrCrcMode::Right, 0, 3), kSbrOk},
    };
    for (const Case& c : cases) {
        DecoderPtr d = NewDecoder();
        const SbrElementList list = ListFrom(c.ancillary, true);
        ASSERT_EQ(list.count, 1) << c.name;
        EXPECT_EQ(SbrDecoder::DecodeFrame(d.get(), list, nullptr, 1), c.result) << c.name;
    }
}

TEST(SbrParse, HeaderFillsTablesAndChannelData) {
    DecoderPtr d = NewDecoder();
    ASSERT_EQ(SbrDecoder::ParseFrame(d.get(), ListFrom(HeaderFrame(), true)), kSbrOk);
    const SbrChannelSlot& slot = d->slots[0];
    EXPECT_EQ(slot.headerState, 2);
    EXPECT_TRUE(slot.decoder->valid);
    EXPECT_EQ(slot.decoder->tables.kx, 18);
    EXPECT_EQ(slot.frame.numHigh, 4);
    EXPECT_EQ(slot.frame.missingData, 0) << "channel data fills the payload exactly";
    EXPECT_EQ(slot.frame.envelope[0], 20.0f);
    EXPECT_EQ(slot.frame.header.channelMode, 1);
    EXPECT_EQ(d->slots[1].frame.header.startFrequency, 6);

    // Padding after the data or a rejected grid: the data is unusable, the call succeeds.
    for (const auto& anc :
         {HeaderFrame({}, SbrCrcMode::Right, 2), HeaderFrame({}, SbrCrcMode::Right, 0, 3)}) {
        DecoderPtr e = NewDecoder();
        ASSERT_EQ(SbrDecoder::ParseFrame(e.get(), ListFrom(anc, true)), kSbrOk);
        EXPECT_EQ(e->slots[0].frame.missingData, 1);
    }
}

TEST(SbrParse, LaterFrames) {
    DecoderPtr d = NewDecoder();
    ASSERT_EQ(SbrDecoder::ParseFrame(d.get(), ListFrom(HeaderFrame(), true)), kSbrOk);
    // A later header of another version is ignored.
    SbrHeaderFields v1;
    v1.version = 1;
    v1.start = 9;
    EXPECT_EQ(SbrDecoder::ParseFrame(d.get(), ListFrom(HeaderFrame(v1), true)), kSbrOk);
    EXPECT_EQ(d->slots[0].frame.header.startFrequency, 6);
    EXPECT_EQ(d->slots[0].frame.header.rejected, 1);
    EXPECT_EQ(d->slots[0].frame.missingData, 1);
    // A wrong CRC after a header: unusable but no error.
    EXPECT_EQ(SbrDecoder::ParseFrame(d.get(), ListFrom(HeaderFrame({}, SbrCrcMode::Wrong), true)),
              kSbrOk);
    // Frames without SBR data.
    EXPECT_EQ(SbrDecoder::DecodeFrame(d.get(), SbrElementList{}, nullptr, 1), kSbrOk);
    // A single-channel header on a pair element is refused.
    SbrElementList bad = ListFrom(HeaderFrame(), true);
    bad.channelMode = 1;
    EXPECT_EQ(SbrDecoder::ParseFrame(d.get(), bad), kSbrBadChannelMode);
}

TEST(SbrParse, ChannelPairHeader) {
    TestBitWriter body;
    SbrHeaderFields h;
    pylo::test::WriteSbrHeader(body, h, true);
    body.Put(1, 1); // rate mode
    body.Put(1, 1); // coupled
    body.Put(0, 2); // fixed-fixed, one envelope, high resolution
    body.Put(0, 2);
    body.Put(1, 1);
    body.Put(0, 4); // delta directions of both channels
    body.Put(0, 4); // shared inverse filtering and 2-bit field
    DecoderPtr d = NewDecoder();
    const SbrElementList list = ListFrom(SbrAncillary(14, body, SbrCrcMode::Right), false);
    ASSERT_EQ(list.elementId, 13);
    EXPECT_EQ(SbrDecoder::DecodeFrame(d.get(), list, nullptr, 2), kSbrOk);
    EXPECT_EQ(d->slots[0].frame.header.channelMode, 2);
    EXPECT_TRUE(d->slots[1].decoder->valid);
    EXPECT_EQ(d->slots[1].frame.coupling, 2);
}

// Arbitrary payloads with the CRC demand switched off reach the header and
// channel readers; every outcome is one of the parse's results.
TEST(SbrParse, ArbitraryPayloadsStayInBounds) {
    SbrConfig config;
    SbrConfigDefaults(config, 2);
    config.crcRequired = 0;
    uint32_t x = 2463534242u;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    for (int round = 0; round < 3000; ++round) {
        DecoderPtr d(SbrDecoder::Create(round % 2 ? 16000 : 22050, 576, config));
        ASSERT_NE(d, nullptr);
        // Half the rounds start from a good header so that channel data is read.
        if (round % 2 == 0) {
            ASSERT_EQ(SbrDecoder::ParseFrame(d.get(), ListFrom(HeaderFrame(), true)), kSbrOk);
        }
        for (int frame = 0; frame < 4; ++frame) {
            SbrElementList list;
            list.count = 1;
            list.channelMode = (next() & 1) ? 2 : 0;
            list.elementId = (next() & 1) ? 13 : 12;
            list.payloadBytes = static_cast<int32_t>(1 + next() % 300);
            for (int32_t i = 0; i < list.payloadBytes; ++i)
                list.payload[i] = static_cast<uint8_t>(next());
            list.payload[0] &= 0xF7; // CRC flag off
            const int r = SbrDecoder::DecodeFrame(d.get(), list, nullptr, list.channelMode ? 2 : 1);
            EXPECT_TRUE(r == kSbrOk || r == kSbrTablesFailed || r == kSbrNoValidHeader) << r;
        }
    }
}
