#include "OriginalLengthRecord.h"
#include "AncillaryBudget.h"

#include <gtest/gtest.h>

namespace pylo::mp3senc {
namespace {

// The check bytes are the remainders of the first nine bytes (register
// preloaded with 0xFF) by x^8 + x^6 + x^2 + 1, worked out by long division.
TEST(OriginalLengthRecord, LayoutAndCrc) {
    const auto r = BuildOriginalLengthRecord(0x12345, 0xA1B2C3D4);
    const OriginalLengthRecord expect = {0xB4, 0x23, 0x45, 0xA1, 0xB2, 0xC3, 0xD4, 0, 0, 0x1A};
    EXPECT_EQ(r, expect);
}

TEST(OriginalLengthRecord, PlaceholderIsUnknownLengthAndZeroBytesCount) {
    const auto p = OriginalLengthPlaceholder();
    const OriginalLengthRecord expect = {0xB4, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xB4};
    // The two zero bytes take part in the check: over the first seven bytes
    // alone it would be 0x5A.
    EXPECT_EQ(p, expect);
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
