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

TEST(Crc, KnownCheckValues) {
    // Standard check string "123456789".
    const uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    Crc c16 = Crc::Mpeg16(); // CRC-16/CMS: poly 0x8005, init 0xFFFF, no reflection
    c16.UpdateBytes(text, sizeof text);
    EXPECT_EQ(c16.Value(), 0xAEE7u);

    Crc bytewise = Crc::Record8();
    bytewise.UpdateBytes(text, sizeof text);
    Crc bitwise = Crc::Record8();
    bitwise.UpdateBitString(text, 0, sizeof text * 8);
    EXPECT_EQ(bytewise.Value(), bitwise.Value());
}
