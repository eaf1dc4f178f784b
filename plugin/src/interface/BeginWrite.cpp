// Starting to write a file: the writer object for the format's settings, the
// description for the host, and the ID3v2 tag at the start of the file.
#include "FetchMetadataChunk.h"
#include "SettingsFitting.h"
#include "plugin/PyloMp3Interface.h"
#include "plugin/PyloMp3PrivateSettings.h"
#include "zorcore/Localizer.h"
#include "zorcore/NumberText.h"

#include <memory>
#include <vector>

namespace pylo {

namespace {

constexpr const char* kCbrDescription =
    "$$$/PyloPlugIns/PyloMp3/FormatMp3ConstantBitRateWriteStart=MP3 @0 Kbps CBR OFL";
constexpr const char* kVbrDescription =
    "$$$/PyloPlugIns/PyloMp3/FormatMp3VariableBitRateWriteStart=MP3 @0 VBR OFL";
constexpr const char* kCreateFailed =
    "$$$/PyloPlugIns/PyloMp3/WriteStartGeneral=Error @0 creating file @1.  The destination may "
    "be full or no longer available.";
constexpr const char* kTagFailed = "$$$/PyloPlugIns/PyloMp3/WriteStartID3v2=Error writing MP3 "
                                   "ID3v2 tag.";
constexpr const char* kEmptyTagFailed =
    "$$$/PyloPlugIns/PyloMp3/WriteStartCreateID3v2=Error writing empty MP3 ID3v2 tag.";

// An ID3v2.3 header with no frames and 22 bytes of padding.
constexpr uint8_t kEmptyId3v2Tag[32] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0x16};

zorcore::UString Text(const char16_t* text) {
    return text ? zorcore::UString(text) : zorcore::UString();
}

} // namespace

int32_t PyloMp3Interface::BeginWrite(host::WriteStartRequest* request, WriteHandle** created) {
    PyloMp3PrivateSettings settings;
    settings.FromString(Text(request->GetFormat()->GetSettingsText()));
    const zorcore::UString path = Text(request->GetFilePath());
    host::FileFormat& format = *request->GetFormat();
    const int32_t channels = format.GetChannelCount();
    const int32_t rate = format.GetSampleRate();
    // The texts call any type but 0 VBR; the encoder is set up for VBR only by
    // type 1, so settings stored with other values keep encoding as CBR.
    const bool isVbr = settings.GetCompressionType() != 0;
    const bool encodeVbr = settings.GetCompressionType() == 1;
    int32_t errorCode = 0;
    std::unique_ptr<WriteHandle> handle =
        PyloMp3Encoder::Create(path, rate, channels, settings.GetBitsPerSecond(), encodeVbr,
                               settings.GetCompressionQuality(), errorCode);
    *created = handle.get();
    request->Slot5(16);

    const zorcore::UString description =
        isVbr ? zorcore::Localizer::Localize(kVbrDescription,
                                             {VbrQualityText(settings, format.GetChannelCount(),
                                                             format.GetSampleRate(), false)})
              : zorcore::Localizer::Localize(kCbrDescription,
                                             {KbpsText(settings.GetBitsPerSecond())});
    request->SetFormatDescription(description.c_str());

    if (!handle) {
        ReportError(zorcore::Localizer::Localize(
            kCreateFailed, {zorcore::NumberToString(errorCode), Text(request->GetFilePath())}));
        return host::kFailed;
    }

    std::vector<uint8_t> tag;
    const bool hostTag = FetchMetadataChunk(*request->GetFormat(), host::kId3v2TagChunkType, tag);
    PyloMp3Encoder& writer = *handle->object;
    const bool written = hostTag ? writer.WriteHeaderBytes(tag.data(), tag.size())
                                 : writer.WriteHeaderBytes(kEmptyId3v2Tag, sizeof kEmptyId3v2Tag);
    if (!written || !writer.CloseStreams()) {
        ReportError(zorcore::Localizer::Localize(hostTag ? kTagFailed : kEmptyTagFailed));
        writer.DiscardOutput();
        *created = nullptr;
        return host::kFailed;
    }
    handle.release(); // the host owns it from here
    return host::kOk;
}

} // namespace pylo
