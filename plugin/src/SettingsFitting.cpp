/*
 * Combines the export settings with the bitrate tables and the encoder preview to yield rates,
 * bitrates and display texts. The bitrate functions branch on the compression type: 0 reads the
 * stored bits per second, any other value the quality index. The two VBR functions do not look at
 * the type, so their callers must have chosen VBR already. Only FitBitrateToSampleRate changes the
 * settings; the others leave them as they were.
 */
#include "SettingsFitting.h"

#include "BitrateTable.h"
#include "EncoderRatePreview.h"
#include "VbrQuality.h"
#include "zorcore/Localizer.h"
#include "zorcore/NumberText.h"

namespace pylo {

namespace {

constexpr int32_t kHighestInputRate = 48000;

constexpr const char* kVbrSampleRateText =
    "$$$/pylo/PyloMp3PrivateSettings/VBRSampleRate=@0 (@1 Hz)";
constexpr const char* kVbrEquivalentText =
    "$$$/pylo/PyloMp3PrivateSettings/VbrEquivalent=, quality similar to @0 Kbps CBR.";

int32_t CapRate(int32_t rate) {
    return rate >= kHighestInputRate ? kHighestInputRate : rate;
}

} // namespace

int32_t NominalBitrate(const PyloMp3PrivateSettings& settings, int32_t channels, int32_t) {
    if (settings.GetCompressionType() == 0)
        return settings.GetBitsPerSecond();
    return NominalVbrBitrate(settings.GetCompressionQuality(), channels);
}

bool FitBitrateToSampleRate(PyloMp3PrivateSettings& settings, int32_t channels,
                            int32_t sampleRate) {
    if (settings.GetCompressionType() != 0)
        return false;
    int32_t fittedRate = 0, tableBitrate = 0;
    // A trial run: only fittedRate is used, to see whether the present bitrate would force another
    // sample rate.
    FitSampleRate(settings.GetBitsPerSecond(), channels, sampleRate, fittedRate, tableBitrate);
    if (fittedRate == sampleRate)
        return false;
    int32_t bitrate = settings.GetBitsPerSecond();
    const bool fitted = FitBitrate(bitrate, sampleRate, channels);
    // The working copy is stored whatever FitBitrate returned; that result only tells the caller.
    settings.SetBitsPerSecond(bitrate);
    return fitted;
}

bool VbrEncoderSampleRate(const PyloMp3PrivateSettings& settings, int32_t channels,
                          int32_t& sampleRate) {
    sampleRate = CapRate(sampleRate);
    return PreviewEncoderSampleRate(sampleRate, channels, settings.GetBitsPerSecond(), true,
                                    settings.GetCompressionQuality(), sampleRate);
}

zorcore::UString VbrQualityText(const PyloMp3PrivateSettings& settings, int32_t channels,
                                int32_t sampleRate, bool longForm) {
    const VbrQualityRow& row = VbrQualityRowFor(settings.GetCompressionQuality());
    const zorcore::UString name = zorcore::Localizer::Localize(row.name);
    int32_t encoderRate = 0;
    zorcore::UString text = name;
    // The text starts as the bare name and is replaced only if the preview succeeds, so a refusal
    // never shows a rate of 0.
    if (PreviewEncoderSampleRate(CapRate(sampleRate), channels, settings.GetBitsPerSecond(), true,
                                 settings.GetCompressionQuality(), encoderRate)) {
        text = zorcore::Localizer::Localize(kVbrSampleRateText,
                                            {name, zorcore::NumberToString(encoderRate)});
    }
    if (longForm) {
        text += zorcore::Localizer::Localize(kVbrEquivalentText,
                                             {zorcore::NumberToString(row.equivalentKbps)});
    }
    return text;
}

} // namespace pylo

namespace pylo {

zorcore::UString KbpsText(int32_t bitsPerSecond) {
    // Widened to 64 bits so that adding 500 cannot overflow near the int32 maximum; 127,500 gives
    // 128 and 127,499 gives 127.
    return zorcore::NumberToString((static_cast<int64_t>(bitsPerSecond) + 500) / 1000);
}

} // namespace pylo
