/*
 * Checks the helpers that fit MP3 settings to an input format and describe them as text, using
 * tables of inputs and expected results. Make builds the settings for each case, so no state
 * passes from one to the next.
 */
#include "SettingsFitting.h"

#include <gtest/gtest.h>

namespace pylo {
namespace {

PyloMp3PrivateSettings Make(int32_t bps, int32_t type, int32_t quality) {
    PyloMp3PrivateSettings settings;
    settings.SetBitsPerSecond(bps);
    settings.SetCompressionType(type);
    settings.SetCompressionQuality(quality);
    return settings;
}

// Just compression type 0 is adjusted here; types 1 and 2 keep 320000 at 22050 Hz. The fit works
// both ways: that rate lowers stereo to 80000, while six channels at 32000 Hz raise 128000 to
// 320000. The return value says whether the settings were edited in place.
TEST(SettingsFitting, FitBitrateToSampleRate) {
    struct Case {
        int32_t bps, type, channels, rate;
        bool changed;
        int32_t bpsOut;
    };
    const Case cases[] = {
        {320000, 0, 2, 22050, true, 80000},   {128000, 0, 2, 44100, false, 128000},
        {320000, 1, 2, 22050, false, 320000}, {320000, 2, 2, 22050, false, 320000},
        {128000, 0, 6, 32000, true, 320000},
    };
    for (const Case& c : cases) {
        PyloMp3PrivateSettings settings = Make(c.bps, c.type, 4);
        EXPECT_EQ(FitBitrateToSampleRate(settings, c.channels, c.rate), c.changed) << c.bps;
        EXPECT_EQ(settings.GetBitsPerSecond(), c.bpsOut) << c.bps;
    }
}

// Type 0 returns the set bitrate as it is. Types 1 and 5 ignore it and go by quality and channels:
// quality 4 gives 120000, 185000 and 235000 for one, two and six channels. Quality -1 gives the
// same stereo value as 0.
TEST(SettingsFitting, NominalBitrate) {
    struct Case {
        int32_t bps, type, quality, channels, nominal;
    };
    const Case cases[] = {
        {0, 0, 4, 2, 0},      {123457, 0, 4, 1, 123457}, {1, 0, 0, 6, 1},      {0, 1, 4, 1, 120000},
        {0, 1, 4, 2, 185000}, {0, 1, 4, 6, 235000},      {0, 1, 9, 1, 76000},  {0, 1, -1, 2, 94000},
        {0, 5, 9, 6, 140000}, {0, 1, 0, 2, 94000},       {0, 1, 2, 3, 150000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NominalBitrate(Make(c.bps, c.type, c.quality), c.channels, 44100), c.nominal)
            << c.type << " " << c.quality << " " << c.channels;
    }
}

TEST(SettingsFitting, KbpsTextRoundsAtHalf) {
    EXPECT_EQ(KbpsText(192000), u"192");
    EXPECT_EQ(KbpsText(192499), u"192");
    EXPECT_EQ(KbpsText(192500), u"193");
    EXPECT_EQ(KbpsText(0), u"0");
    // The largest int32_t value must round up as well, so adding 500 in 32 bits would overflow.
    EXPECT_EQ(KbpsText(2147483647), u"2147484");
}

TEST(SettingsFitting, EncoderRatePreview) {
    struct Case {
        int32_t channels, rate, quality;
        bool accepted;
        int32_t rateOut;
    };
    const Case cases[] = {
        {2, 44100, 4, true, 44100}, {2, 96000, 4, true, 48000}, {1, 8000, 0, true, 32000},
        {2, 22050, 1, true, 44100}, {6, 44100, 4, true, 44100}, {2, 0, 4, false, 0},
        {2, -1, 4, false, 0},       {1, -44100, 0, false, 0},
    };
    for (const Case& c : cases) {
        // The rate is both input and output, so each case works on a copy. Accepted rates may
        // move, such as 96000 to 48000 or 8000 to 32000; rejected ones, zero or negative, come
        // back as 0.
        int32_t rate = c.rate;
        EXPECT_EQ(VbrEncoderSampleRate(Make(192000, 1, c.quality), c.channels, rate), c.accepted)
            << c.channels << " " << c.rate;
        EXPECT_EQ(rate, c.rateOut) << c.channels << " " << c.rate;
    }
}

TEST(SettingsFitting, VbrQualityTexts) {
    struct Case {
        int32_t channels, rate, quality;
        bool longForm;
        const char16_t* text;
    };
    // The text shows the encoder's rate, not the input's: 11025 appears as 44100 Hz. The long form
    // adds the comparable constant bitrate.
    const Case cases[] = {
        {2, 44100, 4, false, u"Highest Quality (44100 Hz)"},
        {2, 96000, 3, true, u"High Quality (48000 Hz), quality similar to 192 Kbps CBR."},
        {1, 11025, 0, false, u"Low Bitrate (44100 Hz)"},
        {6, 44100, 1, true, u"Medium Bitrate (44100 Hz), quality similar to 128 Kbps CBR."},
        {2, 44100, 5, true, u" (44100 Hz), quality similar to 0 Kbps CBR."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VbrQualityText(Make(192000, 1, c.quality), c.channels, c.rate, c.longForm),
                  c.text);
    }
}

} // namespace
} // namespace pylo
