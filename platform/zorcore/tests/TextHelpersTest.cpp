/*
 * Covers looking up default texts, filling placeholders, converting decimals and raising an error
 * with a localised message. The error test joins the first two: its key is resolved to the default
 * text and its placeholders are filled before the text reaches the exception.
 */
#include "ReplaceInString.h"
#include "zorcore/Error.h"
#include "zorcore/Localizer.h"
#include "zorcore/NumberText.h"

#include <gtest/gtest.h>

#include <climits>

using zorcore::UString;

TEST(Localizer, TakesTheDefaultTextAndFillsPlaceholders) {
    EXPECT_EQ(zorcore::Localizer::Localize("$$$/PyloPlugIns/PyloMp3/FormatMp3=MP3 Audio"),
              u"MP3 Audio");
    // The first equals sign ends the key; later ones belong to the text.
    EXPECT_EQ(zorcore::Localizer::Localize("$$$/a/b=x=y"), u"x=y");
    EXPECT_EQ(zorcore::Localizer::Localize("plain text"), u"plain text");
    EXPECT_EQ(zorcore::Localizer::Localize("$$$/a/NoDefault"), u"");
    // Placeholder @1 has no replacement and becomes empty, which leaves the space before it at the
    // end.
    EXPECT_EQ(zorcore::Localizer::Localize("$$$/k=MP3 @0 Kbps @1", {u"128"}), u"MP3 128 Kbps ");
}

TEST(ReplaceInString, ReplacesEachPlaceholderOnce) {
    const std::vector<UString> reps = {u"zero", u"@0", u"", u"", u"", u"", u"", u"", u"", u"nine"};
    // Inserted text is not scanned again: @1 turns into "@0" and stays so. An @ without a digit
    // after it is kept as it is.
    EXPECT_EQ(zorcore::ReplaceInString(u"@0 @1 @9 @@ @x @", reps), u"zero @0 nine @@ @x @");
    EXPECT_EQ(zorcore::ReplaceInString(u"a@3b", {}), u"ab");
}

TEST(NumberText, WritesAndReadsSigned32BitDecimals) {
    // INT32_MIN has no positive counterpart in 32 bits, so it shows up a conversion that negates
    // too early.
    for (int32_t v : {0, 7, -7, 192000, INT32_MAX, INT32_MIN}) {
        const UString text = zorcore::NumberToString(v);
        EXPECT_EQ(zorcore::StringToNumber(text, zorcore::kNumberSigned32), v);
    }
    EXPECT_EQ(zorcore::NumberToString(INT64_MIN), u"-9223372036854775808");
    EXPECT_EQ(zorcore::StringToNumber(u"007", zorcore::kNumberSigned32), 7);
}

TEST(NumberText, RejectsWhatIsNotASigned32BitNumber) {
    // The last three values are one above the range, one below it, and one too large even for 64
    // bits.
    for (const UString text : {u"", u"-", u"1-2", u" 1", u"1 ", u"+1", u"0x10", u"2147483648",
                               u"-2147483649", u"99999999999999999999"}) {
        EXPECT_THROW(zorcore::StringToNumber(text, zorcore::kNumberSigned32), zorcore::Error)
            << zorcore::ToUtf8(text);
    }
}

TEST(ThrowError, RaisesTheLocalisedTextWithItsNumbers) {
    try {
        // Level 2, group 7 and code 9 must reach the exception unchanged, while "tag" and "file"
        // fill @0 and @1.
        zorcore::ThrowError(2, "$$$/x/y=Bad @0 in @1", 7, 9, true, u"tag", u"file", u"", u"");
        FAIL() << "no error raised";
    } catch (const zorcore::Error& e) {
        EXPECT_EQ(e.Text(), u"Bad tag in file");
        EXPECT_STREQ(e.what(), "Bad tag in file");
        EXPECT_EQ(e.Level(), 2);
        EXPECT_EQ(e.Group(), 7);
        EXPECT_EQ(e.Code(), 9);
    }
}
