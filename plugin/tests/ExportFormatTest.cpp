/*
 * Drives the default-format and negotiation selectors through the dispatcher against recording
 * host objects, then reads back what the plugin changed. Negotiation takes the channels, rate,
 * length and settings text from the request, adjusts them in place and adds a description and a
 * size estimate. The policy decides whether an adjustment is accepted, refused with -8 or, for
 * CBR, avoided by moving the bitrate. CBR and VBR are tested apart because they find the output
 * rate differently.
 */
#include "RecordingHost.h"
#include "SettingsText.h"
#include "plugin/PyloMp3Interface.h"
#include "plugin/PyloMp3PrivateSettings.h"
#include "pylo/host/PyloEntry.h"

#include <gtest/gtest.h>

namespace pylo {
namespace {

using test::RecordingFormat;

TEST(DefaultWriteFormat, StereoAt44100FloatInThatOrder) {
    RecordingFormat format;
    PyloMp3Interface interface;
    EXPECT_EQ(interface.DispatchSelector(pylo::host::kSelectorDefaultWriteFormat, nullptr, &format),
              0);
    // The recorder keeps the calls in sequence, so a changed order or an additional setter call
    // fails the comparison.
    const std::vector<std::string> expected = {"SetChannelCount(2)", "SetSampleRate(44100)",
                                               "SetSampleType(40)"};
    EXPECT_EQ(format.calls, expected);
}

} // namespace
} // namespace pylo

namespace pylo {
namespace {

using test::RecordingNegotiation;

// Type 0 stands for CBR and 1 for VBR. The same helper builds input and expected text, so the
// comparison also fixes how the plugin writes its settings.
std::u16string Settings(int32_t bps, int32_t type, int32_t quality) {
    return test::SettingsText(bps, type, quality);
}

// The fields up to length are the request; result and the Out fields are the state expected after
// the call.
struct NegotiationCase {
    const char* name;
    int32_t channels, rate, bps, policy;
    int64_t length;
    int32_t result, channelsOut, rateOut, bpsOut;
    int64_t lengthOut;
};

// Policy 0 returns -8 when the format had to change, but the adjusted values are still written to
// the request. Policy 2 accepts the change, and policy 1 keeps the rate and fits the bitrate. The
// length follows the rate so that the duration stays the same: 1000001 frames at 32000 Hz times
// 44100 / 32000 is 1378126.4, stored as 1378126.
TEST(NegotiateExportFormat, CbrPolicyCases) {
    const NegotiationCase cases[] = {
        {"stereo 192k keeps everything", 2, 44100, 192000, 0, 1000, 0, 2, 44100, 192000, 1000},
        {"four channels become 5.1", 4, 44100, 192000, 2, 1000, 0, 6, 44100, 192000, 1000},
        {"four channels against the policy", 4, 44100, 192000, 0, 1000, -8, 6, 44100, 192000, 1000},
        {"mono 320k at 22050 moves the rate", 1, 22050, 320000, 2, 1000, 0, 1, 44100, 320000, 2000},
        {"the same against the policy", 1, 22050, 320000, 0, 1000, -8, 1, 44100, 320000, 2000},
        {"5.1 at 32000 goes to 44100", 6, 32000, 192000, 2, 1000001, 0, 6, 44100, 192000, 1378126},
        {"96000 Hz becomes 48000", 2, 96000, 128000, 2, 96000, 0, 2, 48000, 128000, 48000},
        {"policy 1 fits the bitrate instead", 2, 22050, 320000, 1, 1000, 0, 2, 22050, 80000, 1000},
        {"below the table: the last row", 2, 44100, 8000, 2, 1000, 0, 2, 44100, 320000, 1000},
        {"below the table against the policy", 2, 44100, 8000, 0, 1000, -8, 2, 44100, 320000, 1000},
        {"between rows the bitrate stays", 2, 44100, 100000, 0, 1000, 0, 2, 44100, 100000, 1000},
    };
    for (const NegotiationCase& c : cases) {
        RecordingNegotiation request;
        request.format.channels = c.channels;
        request.format.sampleRate = c.rate;
        request.format.length = c.length;
        request.format.settings = Settings(c.bps, 0, 3);
        request.policy = c.policy;
        PyloMp3Interface interface;
        EXPECT_EQ(interface.DispatchSelector(pylo::host::kSelectorNegotiateExportFormat, nullptr,
                                             &request),
                  c.result)
            << c.name;
        EXPECT_EQ(request.format.channels, c.channelsOut) << c.name;
        EXPECT_EQ(request.format.sampleRate, c.rateOut) << c.name;
        EXPECT_EQ(request.format.length, c.lengthOut) << c.name;
        // Quality has no bearing on these CBR cases, but it must survive the rewriting of the
        // text.
        EXPECT_EQ(request.format.settings, Settings(c.bpsOut, 0, 3)) << c.name;
        EXPECT_EQ(request.format.mimeType, "audio/mpeg") << c.name;
        EXPECT_EQ(request.format.fourCC, 0x4D503320u) << c.name;
        EXPECT_EQ(request.format.slot19, 16) << c.name;
        EXPECT_EQ(request.slot6, 1) << c.name;
        EXPECT_EQ(request.slot8, 1) << c.name;
    }
}

// The text shows whole kilobits, rounded with halves going up: 128499 gives 128 and 128500 gives
// 129. The bitrate itself need not be a table row.
TEST(NegotiateExportFormat, CbrDescriptionRoundsKbps) {
    struct Case {
        int32_t channels, bps;
        const char16_t* description;
    };
    const Case cases[] = {
        {2, 192000, u"MP3 192 Kbps CBR\nStereo"},
        {1, 128499, u"MP3 128 Kbps CBR\nMono"},
        {6, 128500, u"MP3 129 Kbps CBR\n5.1"},
    };
    for (const Case& c : cases) {
        RecordingNegotiation request;
        request.format.channels = c.channels;
        request.format.settings = Settings(c.bps, 0, 4);
        PyloMp3Interface interface;
        interface.DispatchSelector(pylo::host::kSelectorNegotiateExportFormat, nullptr, &request);
        EXPECT_EQ(request.description, c.description);
    }
}

// The estimate is in bytes: 60 seconds at 128000 bits per second is 60 * 128000 / 8 = 960000.
TEST(NegotiateExportFormat, EstimateCountsAudioAndEveryChunk) {
    RecordingNegotiation request;
    request.format.length = 60 * 44100;
    request.format.settings = Settings(128000, 0, 4);
    PyloMp3Interface interface;
    interface.DispatchSelector(pylo::host::kSelectorNegotiateExportFormat, nullptr, &request);
    EXPECT_EQ(request.estimate, 960000);

    // The identifier does not matter for the sum, so 100 and 28 bytes add 128. The third chunk is
    // marked unreadable and adds nothing, and it does not spoil the estimate either.
    request.format.chunks = {{"4E90DB4D-FA57-4BE3-87FF-C841090BF8D3", std::vector<uint8_t>(100)},
                             {"anything", std::vector<uint8_t>(28)},
                             {"unreadable", std::vector<uint8_t>(1000), true}};
    interface.DispatchSelector(pylo::host::kSelectorNegotiateExportFormat, nullptr, &request);
    EXPECT_EQ(request.estimate, 960000 + 128);
}

// With an old rate of 0 there is no ratio to scale the length by, so it has to stay as it is
// instead of causing a division by zero.
TEST(NegotiateExportFormat, RateZeroGetsTheRowRateAndKeepsTheLength) {
    RecordingNegotiation request;
    request.format.sampleRate = 0;
    request.format.length = 1234;
    request.format.settings = Settings(128000, 0, 4);
    PyloMp3Interface interface;
    EXPECT_EQ(
        interface.DispatchSelector(pylo::host::kSelectorNegotiateExportFormat, nullptr, &request),
        0);
    EXPECT_EQ(request.format.sampleRate, 44100);
    EXPECT_EQ(request.format.length, 1234);
}

TEST(NegotiateExportFormat, VbrSettingsPassThroughAndNominalEstimate) {
    RecordingNegotiation request;
    request.format.length = 8 * 44100;
    // A bitrate of 7 lies far below the stereo table, and CBR negotiation would replace it with
    // 320000. In VBR mode it plays no part and comes back unchanged.
    request.format.settings = u"CompressionType:0:1;CompressionQuality:0:4;BitsPerSecond:0:7;";
    PyloMp3Interface interface;
    interface.DispatchSelector(pylo::host::kSelectorNegotiateExportFormat, nullptr, &request);
    EXPECT_EQ(request.format.settings, Settings(7, 1, 4));
    // In bytes this is 8 * 185000 / 8, so the seconds and the bits per byte cancel out.
    EXPECT_EQ(request.estimate, 185000); // 8 s at the nominal 185 kbps of stereo quality 4
    EXPECT_EQ(request.description,
              u"MP3 VBR\nHighest Quality (44100 Hz), quality similar to 224 Kbps CBR.\nStereo");
}

// The rate changes even where no CBR row is involved, and policy 0 answers -8 for it just the
// same. The length is scaled along: 960 frames become 480 from 96000 to 48000 Hz, 1920 from 22050
// to 44100 Hz and 3840 from 8000 to 32000 Hz. The unknown quality 9 is not refused; its name is
// simply empty and its equivalent 0.
TEST(NegotiateExportFormat, VbrRateIsTheEncodersOutputRate) {
    struct Case {
        int32_t channels, rate, quality, policy;
        int32_t result, rateOut;
        int64_t lengthOut;
        const char16_t* description;
    };
    const Case cases[] = {
        {2, 96000, 1, 2, 0, 48000, 480,
         u"MP3 VBR\nMedium Bitrate (48000 Hz), quality similar to 128 Kbps CBR.\nStereo"},
        {2, 96000, 1, 0, -8, 48000, 480,
         u"MP3 VBR\nMedium Bitrate (48000 Hz), quality similar to 128 Kbps CBR.\nStereo"},
        {1, 22050, 0, 0, -8, 44100, 1920,
         u"MP3 VBR\nLow Bitrate (44100 Hz), quality similar to 96 Kbps CBR.\nMono"},
        {2, 8000, 4, 2, 0, 32000, 3840,
         u"MP3 VBR\nHighest Quality (32000 Hz), quality similar to 224 Kbps CBR.\nStereo"},
        {2, 44100, 9, 2, 0, 44100, 960,
         u"MP3 VBR\n (44100 Hz), quality similar to 0 Kbps CBR.\nStereo"},
    };
    for (const Case& c : cases) {
        RecordingNegotiation request;
        request.format.channels = c.channels;
        request.format.sampleRate = c.rate;
        request.format.length = 960;
        request.format.settings = Settings(128000, 1, c.quality);
        request.policy = c.policy;
        PyloMp3Interface interface;
        EXPECT_EQ(interface.DispatchSelector(pylo::host::kSelectorNegotiateExportFormat, nullptr,
                                             &request),
                  c.result)
            << c.rate;
        EXPECT_EQ(request.format.sampleRate, c.rateOut) << c.rate;
        EXPECT_EQ(request.format.length, c.lengthOut) << c.rate;
        EXPECT_EQ(request.description, c.description) << c.rate;
    }
}

} // namespace
} // namespace pylo
