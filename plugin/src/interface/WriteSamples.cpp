// One block of samples: checked against what was written so far, converted
// to interleaved float and handed to the writer.
#include "plugin/ConvertSamplesToFloat.h"
#include "plugin/PyloMp3Interface.h"

#include <vector>

namespace pylo {

namespace {

// The block's sample type, or 0 when its format is missing.
int32_t SampleTypeOf(host::SampleBlock& block) {
    host::FileFormat* format = block.GetFormat();
    return format ? format->GetSampleType() : 0;
}

} // namespace

int32_t PyloMp3Interface::WriteSamples(WriteHandle* handle, host::SampleBlock* block) {
    if (!handle->object)
        return host::kMissingArgument;
    PyloMp3Encoder& writer = *handle->object;
    const int32_t channels = static_cast<int32_t>(writer.GetChannels());
    if (block->GetPosition() != writer.GetSampleCount())
        return host::kMissingArgument;
    for (int32_t i = 0; i < channels; ++i) {
        if (block->GetChannelData(i) == nullptr)
            return host::kMissingArgument;
    }
    const uint64_t count = block->GetFrameCount();
    if (channels < 1 || count >= (uint64_t{1} << 32) ||
        count * static_cast<uint64_t>(channels) * 4 >= (uint64_t{1} << 31))
        return host::kMissingArgument;
    // A block the writer cannot read is refused before anything is encoded.
    if (!IsConvertibleSampleType(SampleTypeOf(*block)))
        return host::kMissingArgument;

    std::vector<float> interleaved(count * channels);
    for (int32_t i = 0; i < channels; ++i) {
        const void* data = block->GetChannelData(i);
        if (data == nullptr || !ConvertSamplesToFloat(data, interleaved.data() + i, count, channels,
                                                      SampleTypeOf(*block)))
            return host::kMissingArgument;
    }
    return writer.WriteSamples(interleaved.data(), static_cast<int32_t>(count))
               ? host::kOk
               : host::kEncodeFailed;
}

} // namespace pylo
