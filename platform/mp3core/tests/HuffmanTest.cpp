/*
 * Checks the entropy decoder by writing code bits by hand and reading them back as dequantised
 * floats. One test sends every pair of each big-value table through DecodeHuffmanSpectrum, and
 * another places two quads before a given end position and one behind it. Both put padding after
 * the data and leave it out of the size given to MainDataReader.
 */
#include "HuffmanCodes.h"
#include "HuffmanDecoder.h"
#include "MainDataReader.h"

#include "TestBitWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace pylo::mp3core;

namespace {
// The dequantised value before any gain: |v| to the power 4/3 with the sign of v, so -8 gives -16.
float Pow43(int32_t v) {
    const float m = static_cast<float>(std::pow(std::abs(v), 4.0 / 3.0));
    return v < 0 ? -m : m;
}
} // namespace

TEST(Huffman, CodeTablesArePrefixFreeAndComplete) {
    EXPECT_TRUE(HuffmanTablesArePrefixFree());
}

// Every code word of every table, written with its sign and escape bits,
// decodes back to its value pair.
TEST(Huffman, EveryPairDecodes) {
    for (unsigned t = 1; t < 32; ++t) {
        const auto& table = huffman::kBigValueTables[t];
        if (!table.codes)
            continue;
        pylo::test::TestBitWriter w;
        std::vector<int32_t> expected;
        for (unsigned x = 0; x < table.size; ++x)
            for (unsigned y = 0; y < table.size; ++y) {
                const unsigned i = x * table.size + y;
                w.Put(table.codes[i], huffman::CodeLength(table, x, y));
                int32_t vx = static_cast<int32_t>(x), vy = static_cast<int32_t>(y);
                // In tables with linbits, 15 is an escape: extra bits follow the code and are
                // added to it, so x becomes 15 + 3 = 18, or 16 with a single linbit. The order is
                // fixed: code, x escape, x sign, y escape, y sign.
                if (table.linbits && x == 15) {
                    const unsigned escape = table.linbits > 1 ? 3 : 1;
                    w.Put(escape, table.linbits);
                    vx += static_cast<int32_t>(escape);
                }
                // Zero has no sign bit. Odd x are written as negative, so both signs occur.
                if (vx)
                    w.Put(x & 1, 1);
                if (table.linbits && y == 15) {
                    w.Put(1, table.linbits);
                    vy += 1;
                }
                if (vy)
                    w.Put(0, 1);
                expected.push_back((x & 1) ? -vx : vx);
                expected.push_back(vy);
            }
        const size_t bits = w.BitCount();
        std::vector<uint8_t> data = w.Bytes();
        data.resize(data.size() + MainDataReader::kPadding, 0);
        // A 16 by 16 table gives 256 pairs, or 512 values, which still fits one granule.
        ASSERT_LE(expected.size(), 576u);
        GranuleChannelInfo g;
        g.bigValues = static_cast<uint16_t>(expected.size() / 2);
        // All three regions use the same table, so the region bounds cannot influence the result.
        g.tableSelect[0] = g.tableSelect[1] = g.tableSelect[2] = static_cast<uint8_t>(t);
        MainDataReader r(data.data(), data.size() - MainDataReader::kPadding);
        float values[576];
        DecodeHuffmanSpectrum(r, bits, g, {576, 576}, values);
        EXPECT_EQ(r.Position(), bits) << "table " << t;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_FLOAT_EQ(values[i], Pow43(expected[i])) << "table " << t << " line " << i;
    }
}

TEST(Huffman, Count1QuadsStopAtTheGranuleEnd) {
    pylo::test::TestBitWriter w;
    // Table B: 4-bit codes 15 - index. Quads 0b1010 (+,-) and 0b0001 (-).
    w.Put(15 - 10, 4);
    w.Put(0, 1);
    w.Put(1, 1);
    w.Put(15 - 1, 4);
    w.Put(1, 1);
    const size_t end = w.BitCount();
    // Code 0 stands for quad 15 with four nonzero lines, so reading past bit 11 would show in both
    // the count and values[8].
    w.Put(0, 4); // a quad beyond the end
    std::vector<uint8_t> data = w.Bytes();
    data.resize(data.size() + 32, 0xFF);
    GranuleChannelInfo g;
    g.count1TableB = true;
    MainDataReader r(data.data(), data.size() - 16);
    float values[576];
    const unsigned count = DecodeHuffmanSpectrum(r, end, g, {0, 0}, values);
    EXPECT_EQ(count, 8u);
    const int32_t expected[8] = {1, 0, -1, 0, 0, 0, 0, -1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(values[i], expected[i]) << i;
    EXPECT_EQ(values[8], 0);
}
