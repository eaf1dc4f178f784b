/*
 * Checks conversion between UTF-8 and UTF-16, including a character that needs a surrogate pair.
 */
#include "zorcore/UString.h"

#include <gtest/gtest.h>

TEST(UString, RoundTripsAndReplacesInvalid) {
    const std::string text = "abc \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5";
    const zorcore::UString wide = zorcore::FromUtf8(text);
    EXPECT_EQ(wide, u"abc \u00E9 \u20AC \U0001F3B5");
    EXPECT_EQ(zorcore::ToUtf8(wide), text);
    EXPECT_EQ(zorcore::FromUtf8("a\xFF" "b"), u"a\uFFFDb");
    // A three-byte sequence cut off after two bytes gives one U+FFFD for each byte, not one for
    // the whole.
    EXPECT_EQ(zorcore::FromUtf8("\xE2\x82"), u"\uFFFD\uFFFD");
}
