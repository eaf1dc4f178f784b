// Delivering sample frames of an open file: from the current decoded frame,
// decoding forwards, or restarting the decoder near the wanted frame (or
// re-opening the file) to go backwards or far ahead.
#include "ProfileLoggerFor.h"
#include "plugin/PyloMp3Interface.h"

#include <algorithm>
#include <memory>

namespace pylo {

namespace {

// Copies n frames of every channel into the host's buffers at `delivered`.
// A missing host buffer is refused like a failed copy.
bool CopyChannels(const PyloMp3Decoder& reader, host::ReadRequest& request, uint64_t position,
                  int32_t n, int32_t delivered) {
    for (int32_t c = 0; c < reader.GetChannelCount(); ++c) {
        float* buffer = request.GetChannelBuffer(c);
        if (!buffer || !reader.CopyChannel(position, n, c, buffer + delivered))
            return false;
    }
    return true;
}

} // namespace

int32_t PyloMp3Interface::ReadSamples(ReadHandle* handle, host::ReadRequest* request) {
    PYLO_PROFILE(call, "PyloMP3::ReadSamples");
    if (!handle->object)
        return host::kDecodeFailed;
    PyloMp3Decoder& reader = *handle->object;
    int32_t wanted = request->GetFrameCount();
    int32_t delivered = 0;
    uint64_t position = request->GetStartFrame();
    request->SetFramesRead(0);
    while (wanted > 0) {
        uint64_t start = 0;
        int32_t count = 0;
        {
            PYLO_PROFILE(pre, "PyloMP3::ReadSamples: Pre-ReadSamples");
            reader.CurrentFrame(&start, &count);
            if (position < start) {
                reader.SeekTowards(position);
                continue;
            }
            if (position >= start + static_cast<uint64_t>(count)) {
                reader.SeekTowards(position);
                if (!reader.AdvanceDecoder())
                    return host::kDecodeFailed;
                reader.CurrentFrame(&start, &count);
            }
            if (position < start || position >= start + static_cast<uint64_t>(count)) {
                if (!reader.IsAtEnd())
                    continue;
                request->SetFramesRead(static_cast<uint64_t>(delivered));
                request->SetLength(reader.LengthInSampleFrames());
                return host::kOk;
            }
        }
        PYLO_PROFILE(copy, "PyloMP3::ReadSamples:  inReadFile.ReadSamples");
        const int32_t n = static_cast<int32_t>(std::min<uint64_t>(
            start + static_cast<uint64_t>(count) - position, static_cast<uint64_t>(wanted)));
        if (!CopyChannels(reader, *request, position, n, delivered))
            return host::kDecodeFailed;
        wanted -= n;
        delivered += n;
        position += static_cast<uint64_t>(n);
    }
    request->SetFramesRead(static_cast<uint64_t>(delivered));
    return host::kOk;
}

} // namespace pylo
