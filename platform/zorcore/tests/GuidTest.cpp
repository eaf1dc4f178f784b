/*
 * Checks that Guid converts between text and components in both directions, and that malformed
 * text yields the nil value.
 */
#include "zorcore/Guid.h"

#include <gtest/gtest.h>

using zorcore::Guid;

TEST(Guid, TextAndComponentsAgree) {
    const Guid id("4e90db4d-fa57-4be3-87ff-c841090bf8d3");
    EXPECT_EQ(id.ToString(), "4E90DB4D-FA57-4BE3-87FF-C841090BF8D3");
    uint32_t d1;
    uint16_t d2, d3;
    Guid::Tail d4;
    // The first three groups are read as numbers, while the last two, 87FF and C841090BF8D3, fill
    // the tail's eight bytes in written order.
    id.GuidToComponents(d1, d2, d3, d4);
    EXPECT_EQ(d1, 0x4E90DB4Du);
    EXPECT_EQ(d2, 0xFA57u);
    EXPECT_EQ(d3, 0x4BE3u);
    EXPECT_EQ(d4, (Guid::Tail{0x87, 0xFF, 0xC8, 0x41, 0x09, 0x0B, 0xF8, 0xD3}));
    EXPECT_EQ(Guid(d1, d2, d3, d4), id);
    EXPECT_EQ(Guid("{4E90DB4D-FA57-4BE3-87FF-C841090BF8D3}"), id);
    EXPECT_NE(Guid("9DF32EEE-CB52-4BA0-B6F9-3D29AC9F14A0"), id);
}

TEST(Guid, MalformedTextGivesNil) {
    for (const char* text :
         {"", "4E90DB4D-FA57-4BE3-87FF-C841090BF8D", "4E90DB4DXFA57-4BE3-87FF-C841090BF8D3",
          "4E90DB4D-FA57-4BE3-87FF-C841090BF8DG", "{4E90DB4D-FA57-4BE3-87FF-C841090BF8D3"}) {
        // Starts out non-nil, so the check below proves that a failed Parse resets its output.
        Guid out(0x1, 0, 0, {});
        EXPECT_FALSE(Guid::Parse(text, out)) << text;
        EXPECT_TRUE(out.IsNil());
        EXPECT_TRUE(Guid(text).IsNil());
    }
}
