// Describing an open file to the host: channels, rate, sample type, length,
// settings text and the ID3 regions it can hand over.
#include "plugin/PyloMp3Interface.h"
#include "plugin/PyloMp3PrivateSettings.h"

namespace pylo {

int32_t PyloMp3Interface::DescribeFile(ReadHandle* handle, host::FileFormat* format) {
    // A handle without a decoder still answers kOk, and the format is left untouched.
    if (!handle->object)
        return host::kOk;
    const PyloMp3Decoder& reader = *handle->object;
    format->SetChannelCount(reader.GetChannelCount());
    format->SetSampleRate(static_cast<int32_t>(reader.GetSampleRate()));
    format->SetSampleType(host::kSampleFloat);
    format->SetLength(static_cast<int64_t>(reader.LengthInSampleFrames()));

    bool vbr = false;
    PyloMp3PrivateSettings settings;
    // GetBitrate also fills vbr, so this call must come before the compression type is set from
    // it. The quality index is not set here and keeps its initial value in the settings text.
    settings.SetBitsPerSecond(static_cast<int32_t>(reader.GetBitrate(&vbr)));
    settings.SetCompressionType(vbr ? 1 : 0);
    format->SetSettingsText(settings.ToString().c_str());

    uint64_t length = 0;
    int32_t major = 0, revision = 0;
    reader.TagRegion(PyloMp3Decoder::kId3v1Trailer, &length, nullptr, &major, &revision);
    // A length of 0 means there is no region to offer.
    if (length > 0)
        format->AddMetadataChunk(PyloMp3Decoder::kId3v1Trailer, 0, host::kId3v1TrailerChunkType,
                                 length, 1.0);
    reader.TagRegion(PyloMp3Decoder::kId3v2Tag, &length, nullptr, &major, &revision);
    // The major version must be at least 3, so an ID3v2.2 tag is not offered to the host, while
    // 2.3 and 2.4 tags are.
    if (length > 0 && major >= 3)
        format->AddMetadataChunk(PyloMp3Decoder::kId3v2Tag, 0, host::kId3v2TagChunkType, length,
                                 0.0);
    return host::kOk;
}

} // namespace pylo
