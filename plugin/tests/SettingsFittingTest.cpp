#include "plugin/SettingsFitting.h"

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
    EXPECT_EQ(KbpsText(2147483647), u"2147484");
}

} // namespace
} // namespace pylo
