#include "mp3senc/OriginalLengthRecord.h"
#include "mp3senc/AncillaryBudget.h"

#include <gtest/gtest.h>

namespace pylo::mp3senc {
namespace {

// Bitwise CRC-8 (x^8 + x^6 + x^2 + 1, register 0xFF), written out here as the check.
uint8_t ReferenceCrc8(const uint8_t* data, size_t n) {
    unsigned reg = 0xFF;
    for (size_t i = 0; i < n; ++i)
        for (int b = 7; b >= 0; --b) {
            const unsigned bit = (data[i] >> b) & 1u;
            const unsigned top = (reg >> 7) & 1u;
            reg = (reg << 1) & 0xFF;
            if (bit != top)
                reg ^= 0x45;
        }
    return static_cast<uint8_t>(reg);
}

TEST(OriginalLengthRecord, LayoutAndCrc) {
    const auto r = BuildOriginalLengthRecord(0x12345, 0xA1B2C3D4);
    const OriginalLengthRecord expect = {0xB4, 0x23, 0x45, 0xA1, 0xB2,
                                         0xC3, 0xD4, 0,    0,    ReferenceCrc8(r.data(), 9)};
    EXPECT_EQ(r, expect);
}

TEST(OriginalLengthRecord, PlaceholderIsUnknownLengthAndZeroBytesCount) {
    const auto p = OriginalLengthPlaceholder();
    EXPECT_EQ(p[0], 0xB4);
    EXPECT_EQ(p[1] | p[2], 0);
    for (int i = 3; i < 7; ++i)
        EXPECT_EQ(p[i], 0xFF);
    EXPECT_EQ(p[9], ReferenceCrc8(p.data(), 9));
    // The two zero bytes take part in the check: a flipped one changes it.
    auto q = p;
    q[8] = 1;
    EXPECT_NE(ReferenceCrc8(q.data(), 9), p[9]);
}

TEST(OriginalLengthRecord, LengthAtOutputRate) {
    EXPECT_EQ(OriginalLengthAtOutputRate(44100, false, 1.0), 44100u);
    EXPECT_EQ(OriginalLengthAtOutputRate(96001, false, 2.0), 48001u); // 48000.5 rounds up
    EXPECT_EQ(OriginalLengthAtOutputRate(22050, false, 0.5), 44100u);
    EXPECT_EQ(OriginalLengthAtOutputRate(7, true, 1.0), kUnknownOriginalLength);
    // Upsampling a count near the top does not fit 32 bits.
    EXPECT_EQ(OriginalLengthAtOutputRate(0xFFFFFFF0u, false, 0.5), kUnknownOriginalLength);
    EXPECT_EQ(OriginalLengthAtOutputRate(0xFFFFFFFEu, false, 1.0), 0xFFFFFFFEu);
}

TEST(AncillaryBudget, BudgetAndReservation) {
    // 5.1 side information: 89 bytes per 1,152-sample frame at both rates.
    EXPECT_EQ(AncillaryBudgetBits(27257, 44100, 2), 712u);
    EXPECT_EQ(AncillaryBudgetBits(29667, 48000, 2), 712u);
    EXPECT_EQ(AncillaryBudgetBits(0, 44100, 2), 64u);
    // Payload below the budget, at or above it, the record on top.
    EXPECT_EQ(AncillaryBitsPerGranule(712, 10, false, 2), 40u);
    EXPECT_EQ(AncillaryBitsPerGranule(712, 89, false, 2), 356u);
    EXPECT_EQ(AncillaryBitsPerGranule(712, 500, true, 2), 396u);
    EXPECT_EQ(AncillaryBitsPerGranule(64, 0, true, 1), 80u);
    EXPECT_EQ(AncillaryBitsPerGranule(64, 0, false, 2), 0u);
}

} // namespace
} // namespace pylo::mp3senc
