#include "pylo/bits/BitReader.h"
#include "pylo/bits/Crc.h"

#include <gtest/gtest.h>

using pylo::bits::BitReader;
using pylo::bits::Crc;

TEST(BitReader, ReadsMsbFirstAndFlagsOverrun) {
    const uint8_t data[] = {0xA5, 0x0F};
    BitReader r(data, sizeof data);
    EXPECT_EQ(r.Read(4), 0xAu);
    EXPECT_EQ(r.Read(8), 0x50u);
    EXPECT_EQ(r.Read(4), 0xFu);
    EXPECT_FALSE(r.Overrun());
    EXPECT_EQ(r.Read(3), 0u);
    EXPECT_TRUE(r.Overrun());
}

// Check values over the standard string "123456789". The CRC-16 one is the
// catalogued CRC-16/CMS; the other two are the remainders of the preloaded
// message by x^8 + x^6 + x^2 + 1 and by x^12 + x^11 + x^3 + x^2 + x + 1,
// worked out by polynomial long division (the same division gives the
// catalogued CRC-16/CMS, CRC-8/SMBUS and CRC-12/DECT values).
TEST(Crc, KnownCheckValues) {
    const uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    const struct {
        const char* name;
        Crc crc;
        uint32_t check;
    } cases[] = {
        {"CRC-16", Crc::Mpeg16(), 0xAEE7},
        {"CRC-8", Crc::Record8(), 0x02},
        {"CRC-12", Crc::Surround12(), 0x37C},
    };
    for (const auto& c : cases) {
        Crc bytewise = c.crc;
        bytewise.UpdateBytes(text, sizeof text);
        EXPECT_EQ(bytewise.Value(), c.check) << c.name;
        // Bit by bit, from a bit string and from single bits: the same value.
        Crc bitString = c.crc;
        bitString.UpdateBitString(text, 0, sizeof text * 8);
        EXPECT_EQ(bitString.Value(), c.check) << c.name;
        Crc bits = c.crc;
        for (uint8_t byte : text)
            for (int b = 7; b >= 0; --b)
                bits.UpdateBits((byte >> b) & 1u, 1);
        EXPECT_EQ(bits.Value(), c.check) << c.name;
        // The string three bits into a buffer that starts with other bits.
        uint8_t shifted[sizeof text + 1] = {};
        shifted[0] = 0xA0;
        for (size_t i = 0; i < sizeof text; ++i) {
            shifted[i] |= text[i] >> 3;
            shifted[i + 1] = static_cast<uint8_t>(text[i] << 5);
        }
        Crc offset = c.crc;
        offset.UpdateBitString(shifted, 3, sizeof text * 8);
        EXPECT_EQ(offset.Value(), c.check) << c.name;
    }
}
