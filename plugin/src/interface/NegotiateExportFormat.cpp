// Fitting a proposed export format: channel count, sample rate and bitrate
// brought into line with what the writer supports, and the texts and size
// estimate for the host.
#include "BitrateTable.h"
#include "SettingsFitting.h"
#include "plugin/PyloMp3Interface.h"
#include "plugin/PyloMp3PrivateSettings.h"
#include "zorcore/Localizer.h"

#include <cmath>
#include <limits>

namespace pylo {

namespace {

constexpr const char* kCbrLine = "$$$/pylo/PyloMp3Interface/FormatMp3CBR=MP3 @0 Kbps CBR";
constexpr const char* kVbrLine = "$$$/pylo/PyloMp3Interface/FormatMp3VBR=MP3 VBR";
constexpr const char* kMonoLine = "$$$/pylo/PyloMp3Interface/FormatMp3Mono=Mono";
constexpr const char* kStereoLine = "$$$/pylo/PyloMp3Interface/FormatMp3Stereo=Stereo";
constexpr const char* kSurroundLine = "$$$/pylo/PyloMp3Interface/FormatMp3FiveDotOne=5.1";

constexpr const char* kMimeType = "audio/mpeg";
constexpr uint32_t kFourCC = 0x4D503320; // "MP3 "
// Under this policy a needed change is still made to the format, but the result becomes
// kFormatChanged.
constexpr int32_t kPolicyKeep = 0;
constexpr int32_t kPolicyFitBitrate = 1;

bool IsWritableChannelCount(int32_t channels) {
    return channels == 1 || channels == 2 || channels == 6;
}

// Moves the format to a new rate, scaling its length to keep its duration.
void Rescale(host::FileFormat& format, int32_t newRate) {
    const int32_t oldRate = format.GetSampleRate();
    // An old rate of 0 gives no ratio, so the length stays and only the rate is set.
    if (oldRate != 0) {
        // Going from 96,000 to 48,000 Hz gives 0.5, so 960,000 frames become 480,000, ten seconds
        // in both cases.
        const double ratio = static_cast<double>(newRate) / oldRate;
        const double length = static_cast<double>(format.GetLength()) * ratio;
        constexpr double kLimit = 9.2233720368547748e18; // below 2^63
        // Converting a double outside the int64 range is undefined behaviour, so such a length is
        // pinned to the nearest limit.
        format.SetLength(std::isfinite(length) && std::fabs(length) < kLimit
                             ? static_cast<int64_t>(length)
                             : (length < 0 ? std::numeric_limits<int64_t>::min()
                                           : std::numeric_limits<int64_t>::max()));
    }
    format.SetSampleRate(newRate);
}

int64_t EstimatedSize(host::FileFormat& format, const PyloMp3PrivateSettings& settings) {
    // Length times bitrate can exceed 64 bits, so the sum is kept in 128 bits until the end.
    __int128 estimate = 0;
    const int32_t rate = format.GetSampleRate();
    if (rate != 0) {
        const __int128 bits = static_cast<__int128>(format.GetLength()) *
                              NominalBitrate(settings, format.GetChannelCount(), rate);
        // Frames times bits per second, over the rate and 8 bits per byte: 441,000 frames at
        // 44,100 Hz and 128,000 bps give 160,000 bytes.
        estimate += bits / (static_cast<__int128>(rate) * 8);
    }
    // Metadata chunks are added at their full size; one for which GetChunkInfo returns false is
    // not counted.
    for (int32_t i = 0; i < format.GetChunkCount(); ++i) {
        char type[host::kChunkTypeCapacity] = {};
        uint64_t size = 0;
        uint32_t word = 0;
        if (format.GetChunkInfo(i, type, &size, &word))
            estimate += size;
    }
    const __int128 top = std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(estimate > top ? top : estimate < -top ? -top : estimate);
}

zorcore::UString Description(host::FileFormat& format, const PyloMp3PrivateSettings& settings) {
    zorcore::UString text;
    if (settings.GetCompressionType() == 0) {
        text = zorcore::Localizer::Localize(kCbrLine, {KbpsText(settings.GetBitsPerSecond())});
    } else {
        const int32_t rate = format.GetSampleRate();
        const int32_t channels = format.GetChannelCount();
        text = zorcore::Localizer::Localize(kVbrLine) + u"\n" +
               VbrQualityText(settings, channels, rate, true);
    }
    const int32_t channels = format.GetChannelCount();
    text += u"\n";
    // Any count but 1 or 2 reads as 5.1, which holds because the caller has already turned
    // unsupported counts into 6.
    text += zorcore::Localizer::Localize(channels == 1   ? kMonoLine
                                         : channels == 2 ? kStereoLine
                                                         : kSurroundLine);
    return text;
}

} // namespace

// The order matters: the channel count is settled first because the bitrate and rate fitting take
// it as input, and the estimate and texts come last so that they describe the adjusted format.
int32_t PyloMp3Interface::NegotiateExportFormat(host::FormatNegotiation* request) {
    host::FileFormat& format = *request->GetFormat();
    request->Slot6(1);
    request->Slot8(1);

    PyloMp3PrivateSettings settings;
    const char16_t* settingsText = format.GetSettingsText();
    settings.FromString(settingsText ? zorcore::UString(settingsText) : zorcore::UString());

    // The proposed layout is read but kept as it is, so nothing of it is stored.
    for (int32_t i = 0; i < format.GetChannelCount(); ++i)
        format.GetChannelId(i);

    bool accepted = true;
    if (!IsWritableChannelCount(format.GetChannelCount())) {
        if (request->GetAdjustPolicy() == kPolicyKeep)
            accepted = false;
        // Done under every policy, so a proposal of 4 channels comes back as 6.
        format.SetChannelCount(6);
    }

    if (request->GetAdjustPolicy() == kPolicyFitBitrate) {
        const int32_t rate = format.GetSampleRate();
        // Moves the bitrate towards the proposed rate before FitSampleRate runs below, so that the
        // rate need not give way to the bitrate. It does nothing for VBR.
        FitBitrateToSampleRate(settings, format.GetChannelCount(), rate);
    }

    if (settings.GetCompressionType() == 0) {
        const int32_t rate = format.GetSampleRate();
        int32_t fittedRate = 0, tableBitrate = 0;
        const bool bitrateStays = FitSampleRate(
            settings.GetBitsPerSecond(), format.GetChannelCount(), rate, fittedRate, tableBitrate);
        if (fittedRate != format.GetSampleRate()) {
            if (request->GetAdjustPolicy() == kPolicyKeep)
                accepted = false;
            // The length changes along with the rate, which the size estimate below relies on.
            Rescale(format, fittedRate);
        }
        if (!bitrateStays) {
            if (request->GetAdjustPolicy() == kPolicyKeep)
                accepted = false;
            // Stored in the settings, so the description, the estimate and the returned settings
            // text use the same bitrate.
            settings.SetBitsPerSecond(tableBitrate);
        }
    } else {
        // A copy, because VbrEncoderSampleRate overwrites it, with 0 on refusal. In that case the
        // format keeps its own rate and acceptance is not affected.
        int32_t rate = format.GetSampleRate();
        if (VbrEncoderSampleRate(settings, format.GetChannelCount(), rate)) {
            if (rate != format.GetSampleRate() && request->GetAdjustPolicy() == kPolicyKeep)
                accepted = false;
            Rescale(format, rate);
        }
    }

    const int64_t estimate = EstimatedSize(format, settings);
    const zorcore::UString description = Description(format, settings);
    request->SetFormatDescription(description.c_str());
    request->SetEstimatedSize(estimate);
    format.SetMimeType(kMimeType);
    format.SetFourCC(kFourCC);
    format.Slot19(16);
    // Written back because the bitrate may have moved since the text was parsed.
    format.SetSettingsText(settings.ToString().c_str());
    // Only kPolicyKeep ever clears accepted; under other policies the adjustments are made and kOk
    // is returned.
    return accepted ? host::kOk : host::kFormatChanged;
}

} // namespace pylo
