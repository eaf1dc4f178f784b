#include "plugin/PropertyBag.h"
#include "plugin/PyloMp3PrivateSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using pylo::PropertyBag;
using pylo::PyloMp3PrivateSettings;
using zorcore::UString;

namespace {

std::string Utf8(const UString& s) {
    return zorcore::ToUtf8(s);
}

} // namespace

// Each text is parsed into a new bag; the bag's own text form shows what it holds.
TEST(PropertyBag, FromStringTable) {
    const struct {
        const char16_t* text;
        const char16_t* holds;
    } cases[] = {
        {u"", u""},
        {u"no colon at all;", u""},
        {u"a:0:5", u""},
        {u"a:0:5;b:0:6", u"a:0:5;"},
        {u"a:0:;", u""},
        {u"a:0:x;", u""},
        {u"a:0:1-2;", u""},
        {u"a:x:5;", u""},
        {u"a::5;", u""},
        {u"a:1:5;", u"a:1:5;"},
        {u"a:2:hello;a:-1:other;", u"a:1:hello;"},
        {u"b:-1:hello;", u"b:1:hello;"},
        {u"a:0:-12;", u"a:0:-12;"},
        {u"a:1:x:y;", u"a:1:x:y;"},
        {u"a:0:1;a:0:2;", u"a:0:1;"},
        {u"a:0:x;a:0:2;", u"a:0:2;"},
        {u"junk;a:0:1;", u"junk;a:0:1;"},
        {u":0:5;", u""},
        {u"k:1:a;b;m:0:5;", u"b;m:0:5;k:1:a;"},
        {u"k:0:1;k:1:one;", u"k:0:1;k:1:one;"},
        {u"big:0:2147483647;small:0:-2147483648;", u"big:0:2147483647;small:0:-2147483648;"},
        {u"over:0:2147483648;", u""},
        {u"a:0:1;x:0:5 ;b:0:2;", u"a:0:1;b:0:2;"},
        {u"a:0:5;\u00e9t\u00e9:1:\u266a;", u"a:0:5;\u00e9t\u00e9:1:\u266a;"},
    };
    for (const auto& c : cases) {
        PropertyBag bag;
        bag.FromString(c.text);
        EXPECT_EQ(Utf8(bag.ToString()), Utf8(c.holds)) << "text: " << Utf8(c.text);
    }
}

TEST(PropertyBag, LookupsAndKeyOrder) {
    PropertyBag bag;
    bag.AddNumber(u"b", 2);
    bag.AddNumber(u"ab", 3);
    bag.AddNumber(u"a", 1);
    bag.AddNumber(u"a", 9);
    bag.AddNumber(u"\uffff", 4);
    bag.AddNumber(u"Z", 5);
    bag.AddText(u"a", u"text");
    EXPECT_EQ(Utf8(bag.ToString()), Utf8(u"Z:0:5;a:0:1;ab:0:3;b:0:2;\uffff:0:4;a:1:text;"));
    int32_t value = 77;
    EXPECT_TRUE(bag.GetNumber(u"ab", value));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(bag.GetNumber(u"c", value));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(bag.GetNumberOr(u"c", -8), -8);
    EXPECT_EQ(bag.GetNumberOr(u"a", -8), 1);
    EXPECT_EQ(bag.GetText(u"a"), u"text");
    EXPECT_EQ(bag.GetText(u"b"), u"");
    PropertyBag textOnly;
    textOnly.FromString(u"a:1:5;");
    EXPECT_FALSE(textOnly.GetNumber(u"a", value)) << "a text entry never answers a number lookup";
}

// Bags whose keys have no ":" and whose texts have no ";" read back equal.
TEST(PropertyBag, TextFormRoundTrips) {
    std::mt19937 rng(7);
    const char16_t alphabet[] = u"abcXYZ019-_ ;\u00e9\u4e2d";
    auto randomText = [&](bool allowSemicolon) {
        UString s;
        const size_t n = 1 + rng() % 6;
        while (s.size() < n) {
            const char16_t c = alphabet[rng() % (sizeof alphabet / sizeof alphabet[0] - 1)];
            if (allowSemicolon || c != u';') {
                s.push_back(c);
            }
        }
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        PropertyBag bag;
        for (int i = 0; i < 6; ++i) {
            bag.AddNumber(randomText(true), static_cast<int32_t>(rng()));
            bag.AddText(randomText(true), randomText(false));
        }
        bag.AddNumber(u"min", INT32_MIN);
        PropertyBag back;
        back.FromString(bag.ToString());
        ASSERT_EQ(Utf8(back.ToString()), Utf8(bag.ToString()));
    }
}

TEST(PyloMp3PrivateSettings, DefaultsAndTextForm) {
    const PyloMp3PrivateSettings defaults;
    EXPECT_EQ(Utf8(defaults.ToString()),
              "BitsPerSecond:0:192000;CompressionQuality:0:4;CompressionType:0:0;");

    const struct {
        const char16_t* text;
        int32_t bits, type, quality;
    } cases[] = {
        {u"", 192000, 0, 4},
        {u"CompressionType:0:1;BitsPerSecond:1:128000;", 192000, 1, 4},
        {u"BitsPerSecond:0:128000;CompressionQuality:0:2;CompressionType:0:0;", 128000, 0, 2},
        {u"CompressionQuality:0:-7;CompressionType:0:3;", 192000, 3, -7},
        {u"garbage", 192000, 0, 4},
        {u"BitsPerSecond:0:320000", 192000, 0, 4},
    };
    for (const auto& c : cases) {
        PyloMp3PrivateSettings s;
        s.SetBitsPerSecond(1);
        s.SetCompressionType(1);
        s.SetCompressionQuality(1);
        EXPECT_TRUE(s.FromString(c.text));
        EXPECT_EQ(s.GetBitsPerSecond(), c.bits) << Utf8(c.text);
        EXPECT_EQ(s.GetCompressionType(), c.type) << Utf8(c.text);
        EXPECT_EQ(s.GetCompressionQuality(), c.quality) << Utf8(c.text);

        PyloMp3PrivateSettings back;
        back.FromString(s.ToString());
        EXPECT_EQ(back.ToString(), s.ToString()) << Utf8(c.text);
    }
}
