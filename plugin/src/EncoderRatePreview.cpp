#include "EncoderRatePreview.h"

#include "VbrQuality.h"
#include "mp3senc/SurroundMp3Encoder.h"

namespace pylo {

bool PreviewEncoderSampleRate(int32_t sampleRate, int32_t channels, int32_t bitrate, bool isVbr,
                              int32_t qualityIndex, int32_t& rateOut) {
    namespace enc = mp3senc::SurroundMp3Encoder;
    rateOut = 0;
    if (sampleRate < 0)
        return false; // read as unsigned it would be a rate of gigahertz
    const int32_t quality = isVbr ? EncoderQualityFor(qualityIndex, channels) : 0;
    mp3senc::SurroundMp3EncoderHandle* handle = nullptr;
    if (enc::Open(&handle, static_cast<uint32_t>(sampleRate),
                  static_cast<uint32_t>(isVbr ? 0 : bitrate), static_cast<uint32_t>(channels), 0,
                  quality) != 0)
        return false;
    uint32_t samplesPerCall = 0;
    if (enc::Setup(handle, &samplesPerCall) != 0)
        return false; // a failed set-up has already closed the handle
    mp3senc::EncoderInfo info;
    enc::GetInfo(&info, handle);
    rateOut = static_cast<int32_t>(info.outputRate);
    enc::Close(handle);
    return true;
}

} // namespace pylo
