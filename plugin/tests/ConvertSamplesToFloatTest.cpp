/*
 * Feeds raw little-endian sample bytes to the converter and compares the floats exactly, since the
 * scale factors are powers of two. It also checks that the stride leaves other channels alone and
 * that unknown type codes are refused without writing.
 */
#include "plugin/ConvertSamplesToFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace pylo {
namespace {

struct Case {
    int32_t code;
    std::vector<uint8_t> bytes;
    std::vector<float> expected;
};

TEST(ConvertSamplesToFloat, EveryTypeToFullScale) {
    float one = 1.0f, quarter = -0.25f;
    std::vector<uint8_t> floats(8);
    std::memcpy(floats.data(), &one, 4);
    std::memcpy(floats.data() + 4, &quarter, 4);
    // Integer types are divided by half their range, so the minimum gives exactly -1 and the
    // maximum stays just below 1. For code 10 the midpoint 128 is subtracted first: 255 becomes
    // 127 / 128 = 0.9921875.
    const Case cases[] = {
        {10, {0, 128, 255}, {-1.0f, 0.0f, 0.9921875f}},
        {20, {0x00, 0x80, 0xFF, 0x7F, 0xFF, 0xFF}, {-1.0f, 32767 / 32768.0f, -1 / 32768.0f}},
        {30,
         {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x00},
         {-1.0f, 0.99999988079071044921875f, 0.00000011920928955078125f}},
        {40, floats, {1.0f, -0.25f}},
    };
    for (const Case& c : cases) {
        // Written into every second float: the stride of a stereo buffer.
        std::vector<float> out(c.expected.size() * 2, 7.0f);
        ASSERT_TRUE(
            ConvertSamplesToFloat(c.bytes.data(), out.data() + 1, c.expected.size(), 2, c.code));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(out[2 * i + 1], c.expected[i]) << c.code << " sample " << i;
            EXPECT_EQ(out[2 * i], 7.0f) << "other channel touched";
        }
    }
}

TEST(ConvertSamplesToFloat, UnknownCodeWritesNothing) {
    const uint8_t bytes[4] = {1, 2, 3, 4};
    float out[2] = {7.0f, 7.0f};
    // Both functions must agree on these codes, because WriteSamples asks IsConvertibleSampleType
    // before it converts.
    for (int32_t code : {0, 1, 4, 11, 50, -40}) {
        EXPECT_FALSE(ConvertSamplesToFloat(bytes, out, 1, 1, code));
        EXPECT_FALSE(IsConvertibleSampleType(code));
    }
    EXPECT_EQ(out[0], 7.0f);
    EXPECT_TRUE(ConvertSamplesToFloat(bytes, out, 0, 1, 20)); // count 0 writes nothing
    EXPECT_EQ(out[0], 7.0f);
}

} // namespace
} // namespace pylo
